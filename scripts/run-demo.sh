#!/usr/bin/env bash
# Sets up, builds and starts the program on a ready demo installation in demo/:
# the program, its configuration beside it, a received-mail directory with mailboxes
# and an empty send directory.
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
if [ -x build/tools/make-mailbox ] && [ ! -e "$demo/received/INBOX.ELM" ]; then
    build/tools/make-mailbox --seed 1 --messages 40 --max-body-lines 300 \
        "$demo/received/INBOX.ELM"
    build/tools/make-mailbox --seed 2 --messages 12 --max-body-lines 60 --lf \
        "$demo/received/lists.elm"
fi
for sample in tests/data/demo/*.ELM; do
    [ -e "$sample" ] && cp -n "$sample" "$demo/received/"
done

exec "$demo/wrenquill"
