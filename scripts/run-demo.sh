#!/usr/bin/env bash
# Sets up, builds and starts the program on a ready demo installation in demo/: the program,
# its configuration beside it, a received-mail directory with mailboxes (2,000 messages in
# INBOX.ELM, a message of 100,000 lines in BIG.ELM, control bytes and escape sequences in
# STRANGE.ELM) and an empty send directory. The program needs a terminal; without one it
# says so and ends with status 2.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh
bash scripts/build.sh

demo="$root/demo"
mkdir -p "$demo/received" "$demo/sent"
# The configuration is found beside the program's real file, so the demo gets its own copy.
cp -f build/wrenquill "$demo/wrenquill"
if [ ! -f "$demo/wrenquill.CFG" ]; then
    editor=/usr/bin/vi
    [ -x "$editor" ] || editor=$(command -v nano || command -v vi || echo /usr/bin/vi)
    printf '%s\r\n' \
        "MULTIUSER=0" \
        "USER=Demo User" \
        "MAILS=DEMO" \
        "SIGN=Demo User" \
        "SIGN=demo@example.com" \
        "RECPATH=$demo/received/" \
        "SENDPATH=$demo/sent/" \
        "EDITOR=$editor" \
        "EDITORPRE=" \
        "EDITORPOST=" \
        "ALIAS=Ann=ann@example.com" \
        "ALIAS=Bob=bob@example.org" > "$demo/wrenquill.CFG"
fi
# One message of the strange mailbox: a header and a body given as printf formats, with the
# Content-Length that the body's bytes give (each line end one byte).
strange_message() {
    local body_bytes
    body_bytes=$(printf "$2" | wc -c)
    printf "$1"
    printf 'Content-Length: %d\n\n' "$body_bytes"
    printf "$2"
}

# Subjects and bodies with control bytes, escape sequences (a window title, clearing the screen,
# line drawing, colours, a reset), C1 controls and 8-bit bytes that are no UTF-8, beside UTF-8
# text: all of it shows as characters and glyphs, and none of it reaches the terminal raw.
write_strange_mailbox() {
    {
        strange_message 'From: Zo\xc3\xab M\xc3\xbcller <zoe@example.de>\nSender: zoe@example.de\nSubject: Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nDate: Mon, 3 Jan 2005 10:00:00 +0100\n' \
            'Liebe Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln!\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88 (Japanese text)\n> Zitat: sch\xc3\xb6n\n'
        strange_message 'From: \x1b]0;window title\x07Mallory <mallory@example.org>\nSender: mallory@example.org\nSubject: \x1b[2J\x1b[H\x1b[5;31mThis tries to clear the screen\x1b[0m\nDate: Tue, 4 Jan 2005 11:00:00 +0000\n' \
            'Escape sequences show as glyphs:\n\x1b[1;1Hmove the cursor home\n\x1b(0lqqqk line drawing\x1b(B\n\x1bc reset the terminal\nBell \x07, backspace \x08, shift out \x0e and in \x0f, tab \t here\n'
        strange_message 'From: Eight Bit <eight@example.org>\nSender: eight@example.org\nSubject: Latin-1 \xe9t\xe9 and C1 \x9b31m here\nDate: Wed, 5 Jan 2005 12:00:00 +0000\n' \
            'Latin-1 bytes that are no UTF-8: caf\xe9, \xe0 la carte, \xfc\xe4\xf6\nA lone lead byte \xc3( and a lone continuation \xa9\nC1 controls \x85 \x9b \x9d and DEL \x7f\n'
    } > "$1"
}

received="$demo/received"
make_mailbox=build/tools/make-mailbox
# Mail as a transport delivers it: every message with its Sender: line, and a few of today's
# MIME messages among them.
[ -e "$received/INBOX.ELM" ] ||
    "$make_mailbox" --seed 1 --messages 2000 --max-body-lines 300 \
        --attachments-per-10000 20 --attachment-lines 500 5000 \
        --sender-always --mime-per-10000 60 "$received/INBOX.ELM"
if [ ! -e "$received/BIG.ELM" ]; then
    "$make_mailbox" --seed 3 --messages 5 --max-body-lines 60 "$received/BIG.ELM"
    long=$(mktemp)
    "$make_mailbox" --seed 4 --messages 1 --attachments-per-10000 10000 \
        --attachment-lines 100000 100000 "$long"
    cat "$long" >> "$received/BIG.ELM"
    rm -f "$long"
fi
[ -e "$received/lists.elm" ] ||
    "$make_mailbox" --seed 2 --messages 12 --max-body-lines 60 --lf "$received/lists.elm"
[ -e "$received/STRANGE.ELM" ] || write_strange_mailbox "$received/STRANGE.ELM"

exec "$demo/wrenquill"
