#pragma once

#include "mailbox/message_date.h"

// A date from its fields, as the scan would have read them; second is kept, never compared.
inline MessageDate dateOf(unsigned yearCode, unsigned month, unsigned day, unsigned hour,
                          unsigned minute, unsigned second = 0) {
    MessageDate d;
    d.yearCode = yearCode;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return d;
}
