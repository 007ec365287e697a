#!/usr/bin/env bash
# The layer check on a small tree: each kind of use outside the layers is found and printed
# with its file and line, uses inside them pass, and a tree without them passes.
set -uo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

expect() { # name status expected-output
    local output status
    output=$(bash "$check" "$tree")
    status=$?
    if [[ $status != "$2" || $output != "$3" ]]; then
        echo "$1: status $status, printed:"
        echo "$output"
        echo "expected status $2 and:"
        echo "$3"
        failures=$((failures + 1))
    fi
}

mkdir -p "$tree"/{base,tv/platform,mailbox,compose,views,app,tools,tests/app}
cat >"$tree/base/CMakeLists.txt" <<'CMAKE'
wq_library(wq_base)
CMAKE
cat >"$tree/tv/CMakeLists.txt" <<'CMAKE'
wq_library(tv DEPS tv_platform)
CMAKE
cat >"$tree/tv/platform/CMakeLists.txt" <<'CMAKE'
wq_library(tv_platform)
CMAKE
cat >"$tree/app/CMakeLists.txt" <<'CMAKE'
add_library(wq_shell STATIC my_app.cpp)
target_link_libraries(wq_shell PUBLIC wq_compose wq_base tv)
CMAKE
cat >"$tree/compose/CMakeLists.txt" <<'CMAKE'
wq_library(wq_compose DEPS wq_mailbox tv) # wq_shell in a comment is no link
CMAKE
touch "$tree"/base/settings.h "$tree"/tv/view.h "$tree"/tv/platform/screen.h \
    "$tree"/app/my_app.h "$tree"/tests/app/helper.h "$tree"/compose/reply.h
printf '#include "base/settings.h"\n#include "reply.h"\n#include "tv/view.h"\n' \
    >"$tree/compose/reply.cpp"
printf '#include "tests/app/helper.h"\n#include "../../app/my_app.h"\n' >"$tree/tests/app/a.cpp"
printf '#include "screen.h"\n#include "../view.h"\n#include <vector>\n' \
    >"$tree/tv/platform/screen.cpp"
expect "uses inside the layers" 0 ""

# A missing folder (mime/ here) is simply not looked at, also when a folder names it.
printf '#include "mime/part.h"\n' >"$tree/views/part_view.cpp"
expect "a folder that is absent" 0 ""

printf '#include "base/settings.h"\n  #  include <app/my_app.h>\n#include "mime/part.h"\n' \
    >"$tree/mailbox/fields.cpp"
printf '#include "../app/my_app.h"\n' >"$tree/tools/dump.cpp"
printf '#include "view.h"\n#include "../base/settings.h"\n' >"$tree/tv/window.cpp"
cat >"$tree/mailbox/CMakeLists.txt" <<'CMAKE'
# wq_library(wq_mailbox DEPS tv) in a comment
wq_library(wq_mailbox DEPS wq_base
    Threads::Threads tv)
CMAKE
cat >"$tree/tools/CMakeLists.txt" <<'CMAKE'
add_library(wq_dump STATIC dump.cpp)
target_link_libraries(wq_dump
                      PRIVATE wq_mailbox
                      wq_shell)
CMAKE
expect "uses outside the layers" 1 "\
mailbox/fields.cpp:2:   #  include <app/my_app.h>  (mailbox/ may not include app/)
mailbox/fields.cpp:3: #include \"mime/part.h\"  (mailbox/ may not include mime/)
mailbox/CMakeLists.txt:2: tv  (mailbox/ may not link tv/)
tools/dump.cpp:1: #include \"../app/my_app.h\"  (tools/ may not include app/)
tools/CMakeLists.txt:2: wq_shell  (tools/ may not link app/)
tv/window.cpp:2: #include \"../base/settings.h\"  (tv/ may not include base/)
6 uses outside the layers"

exit $((failures > 0))
