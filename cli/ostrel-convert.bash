# Bash completion for ostrel-convert: its options, the talker ids of --talker, and log files.

_ostrel_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--talker=GN" arrives as three words: "--talker", "=" and "GN".
    if [[ $cur == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        cur=
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()
    case $prev in
        -o | --output)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --range | --tilt | --heading)
            return
            ;;
        --split-time)
            # A number typed so far, with each unit it may take.
            [[ $cur =~ ^[0-9]*\.?[0-9]+$ ]] && COMPREPLY=("${cur}s" "${cur}min" "${cur}h")
            return
            ;;
        --split-distance | --simplify)
            [[ $cur =~ ^[0-9]*\.?[0-9]+$ ]] && COMPREPLY=("${cur}m" "${cur}km")
            return
            ;;
        --talker)
            # One id after another, separated by commas; "any" stands alone.
            local done=
            [[ $cur == *,* ]] && done=${cur%,*},
            local ids="GP GN GL GA GB BD GQ GI"
            [[ -z $done ]] && ids+=" any"
            mapfile -t COMPREPLY < <(compgen -P "$done" -W "$ids" -- "${cur##*,}")
            compopt -o nospace 2>/dev/null
            return
            ;;
    esac
    if [[ $cur == -?* ]]; then
        # The long options as the program's own help lists them, one line each.
        local options
        options=$("${COMP_WORDS[0]}" --help 2>/dev/null |
            sed -n 's/^  \(-[[:alnum:]], \|    \)\(--[[:alnum:]-]*\).*/\2/p')
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -F _ostrel_convert ostrel-convert
