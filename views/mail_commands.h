#pragma once

#include <cstdint>

// The program's commands, shared by the menus, the status line and the handlers.
constexpr std::uint16_t cmAbout = 100;
constexpr std::uint16_t cmOpenMailbox = 200;
constexpr std::uint16_t cmSendMail = 201;
constexpr std::uint16_t cmReply = 202;
constexpr std::uint16_t cmReplyToSender = 203;
constexpr std::uint16_t cmReplyToAuthor = 204;
constexpr std::uint16_t cmOverview = 205;
constexpr std::uint16_t cmHeader = 206;
constexpr std::uint16_t cmViewMessage = 207;
constexpr std::uint16_t cmSave = 209;
constexpr std::uint16_t cmSaveQuoted = 210;
// The message window between a MIME message's decoded text and the file's own lines.
constexpr std::uint16_t cmRawMessage = 211;
// The parts of the message, to save one of them.
constexpr std::uint16_t cmAttachments = 212;
// Find a text in the mailbox's header values and bodies; again from where it was found.
constexpr std::uint16_t cmFind = 213;
constexpr std::uint16_t cmFindNext = 214;
// Choose the order of the mailbox's messages.
constexpr std::uint16_t cmOrder = 215;

// The Outgoing mail window: the user's files in the send directory, sent or not.
constexpr std::uint16_t cmOutgoingMail = 216;
// Its buttons: show the focused file, send it, delete it (the last two only for a file that
// distrib.x does not name).
constexpr std::uint16_t cmShowOutgoingFile = 217;
constexpr std::uint16_t cmSendOutgoingFile = 218;
constexpr std::uint16_t cmDeleteOutgoingFile = 219;

// Broadcasts among the windows of the open mailboxes.
// A view moved to another message; infoPtr is a SelectionNotice.
constexpr std::uint16_t cmMessageSelected = 2000;
// Who shows one kind of window for a mailbox; infoPtr is a WindowQuery.
constexpr std::uint16_t cmFindMailboxWindow = 2001;
// A mailbox's file changed and its collection followed; infoPtr is a MailboxChangeNotice.
constexpr std::uint16_t cmMailboxChanged = 2002;
// Sent to a mailbox window: which mailbox and message it shows; infoPtr is a CurrentMessage.
constexpr std::uint16_t cmCurrentMessage = 2003;
// Find found its text in a message's body (or only in its header values); infoPtr is a
// MatchNotice.
constexpr std::uint16_t cmShowMatch = 2004;
// A mailbox's messages were put in another order; infoPtr is a SelectionNotice with the index
// that the views' message has now.
constexpr std::uint16_t cmMessagesReordered = 2005;
// The Outgoing mail window's list moved to another file; infoPtr is the list.
constexpr std::uint16_t cmOutgoingFocused = 2216;
