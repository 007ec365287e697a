#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// What a composing command writes into its outgoing file after the head: a reply's quoted
// message. Line ends are '\n'.
using CompositionBody = std::function<void(std::ostream&)>;

// The steps that Send mail and the replies share, once the recipients are known (checked
// addresses, separated by blanks as the script line names them). Creates the next outgoing
// file ("Too many mails." when all names are taken, "Can not write into the send directory:"
// and SENDPATH when it is missing or not writable), writes its head with the subject and then
// what writeBody adds, closes it and hands it to the editor and the distribution script. A
// file that cannot be written whole is reported and not sent.
void composeMessage(const std::string& addresses, std::string_view subject,
                    const CompositionBody& writeBody = {});
