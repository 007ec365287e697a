#!/usr/bin/env bash
# Writes NAME.dump (mailbox-dump -t 2010-06-15 of the mailbox) and NAME.bN.dump (what -b N
# adds after the message lines) for every line of "cases", with the given tools. The dumps
# hold the reader's output as it was before the compact message record, sort and parallel
# scan: make them only with tools built from that reader, never with the code under test.
#   make-dumps.sh MAILBOX-DUMP MAKE-MAILBOX
set -euo pipefail
dump=$1
make=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$here/cases" | while read -r name indexes kind rest; do
    if [ "$kind" = fixture ]; then
        mailbox="$here/../$rest"
    else
        mailbox="$work/$name.ELM"
        # shellcheck disable=SC2086
        "$make" $kind $rest "$mailbox"
    fi
    "$dump" -t 2010-06-15 "$mailbox" >"$here/$name.dump"
    lines=$(wc -l <"$here/$name.dump")
    for index in ${indexes//,/ }; do
        "$dump" -t 2010-06-15 -b "$index" "$mailbox" | tail -n +"$((lines + 1))" \
            >"$here/$name.b$index.dump"
    done
done
