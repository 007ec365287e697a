#pragma once

class MailboxChange;
class TMessagesCollection;

// The record of a cmMailboxChanged broadcast: `collection` followed its file as `change` says,
// and every view of that mailbox moves to where its message went.
struct MailboxChangeNotice {
    TMessagesCollection* collection = nullptr;
    const MailboxChange* change = nullptr;
};
