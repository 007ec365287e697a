#!/usr/bin/env bash
# Fails when a folder includes or links a folder outside its layers, printing each place:
# file, line and the include (or the library). Usage: check_layers.sh [SOURCE-DIR]
set -uo pipefail
cd "${1:-$(dirname "$0")/../..}" || exit 2

# What each folder may use besides itself; "*" is anything. A folder that does not exist yet
# is simply not looked at.
declare -A allowed=(
    [base]="" [tv]="" [mailbox]="base" [mime]="base mailbox" [search]="base mailbox mime"
    [compose]="base mailbox mime tv" [views]="base mailbox mime search tv compose"
    [tools]="base mailbox mime tv" [app]="*" [bench]="*" [fuzz]="*" [tests]="*"
)
failures=0

may_use() { # folder used
    [[ $1 == "$2" || ${allowed[$1]} == "*" || " ${allowed[$1]} " == *" $2 "* ]]
}

# Sets used to the top folder of a path below the current directory ("" for a path that
# leaves it), with "." and ".." taken out.
top_folder() { # path
    local part parts=() IFS=/
    used=""
    for part in $1; do
        case $part in
        "" | .) ;;
        ..) ((${#parts[@]})) || return 0; unset 'parts[-1]' ;;
        *) parts+=("$part") ;;
        esac
    done
    ((${#parts[@]} > 1)) && used=${parts[0]}
}

# Sets used to the project folder that an include in a file names; a quoted name is first
# looked for beside the file, as the compiler does.
included_folder() { # file quote name
    if [[ $2 == '"' && -e ${1%/*}/$3 ]]; then
        top_folder "${1%/*}/$3"
    else
        top_folder "$3"
    fi
}

report() { # file line text reason
    echo "$1:$2: $3  ($4)"
    failures=$((failures + 1))
}

check_includes() { # folder
    local file line text used include='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]*)'
    while IFS=: read -r file line text; do
        [[ $text =~ $include ]] || continue
        included_folder "$file" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        if [[ -n $used && -v allowed[$used] ]] && ! may_use "$1" "$used"; then
            report "$file" "$line" "$text" "$1/ may not include $used/"
        fi
    done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "$1" |
        sort -t: -k1,1 -k2,2n)
}

# The folder of every library, from the CMakeLists.txt that makes it.
declare -A library_folder=()
find_libraries() { # folder
    local file name
    while IFS=: read -r file name; do
        [[ $name =~ (add_library|wq_library)\([[:space:]]*([A-Za-z0-9_]+) ]] &&
            library_folder[${BASH_REMATCH[2]}]=$1
    done < <(grep -rE --include=CMakeLists.txt '^[[:space:]]*(add_library|wq_library)\(' "$1")
}

# Each target_link_libraries() and wq_library(... DEPS ...), over as many lines as it takes.
check_links() { # folder
    local file number text command start words word used
    while read -r file; do
        number=0 command=""
        while IFS= read -r text || [[ -n $text ]]; do
            number=$((number + 1))
            text=${text%%#*}
            if [[ -z $command && $text =~ ^[[:space:]]*(target_link_libraries|wq_library)\( ]]; then
                start=$number
            elif [[ -z $command ]]; then
                continue
            fi
            command+=" $text"
            [[ $command == *")"* ]] || continue
            words=${command#*(}
            words=${words%%)*}
            [[ $command == *wq_library* ]] && words=$([[ $words == *" DEPS "* ]] && echo "${words#* DEPS }")
            for word in ${words}; do
                used=${library_folder[$word]:-}
                if [[ -n $used ]] && ! may_use "$1" "$used"; then
                    report "$file" "$start" "$word" "$1/ may not link $used/"
                fi
            done
            command=""
        done <"$file"
    done < <(find "$1" -name CMakeLists.txt)
}

for folder in "${!allowed[@]}"; do
    [[ -d $folder ]] && find_libraries "$folder"
done
for folder in $(printf '%s\n' "${!allowed[@]}" | sort); do
    [[ -d $folder ]] || continue
    check_includes "$folder"
    check_links "$folder"
done
if ((failures)); then
    echo "$failures uses outside the layers"
    exit 1
fi
