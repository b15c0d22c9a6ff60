# Bash completion for ostrel-convert: its options, the talker ids of --talker, the line speeds
# of --baud, log files and a local gpsd.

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
        -o | --output | --network-link)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --range | --tilt | --heading | --refresh)
            return
            ;;
        --baud)
            mapfile -t COMPREPLY < <(compgen -W "4800 9600 19200 38400 57600 115200" -- "$cur")
            return
            ;;
        --split-time)
            # A number typed so far, with each unit it may take.
            [[ $cur =~ ^[0-9]*\.?[0-9]+$ ]] && COMPREPLY=("${cur}s" "${cur}min" "${cur}h")
            return
            ;;
        --max-speed)
            [[ $cur =~ ^[0-9]*\.?[0-9]+$ ]] && COMPREPLY=("${cur}km/h" "${cur}m/s" "${cur}kn" "${cur}mph")
            return
            ;;
        --max-hdop | --min-satellites | --color-steps)
            return
            ;;
        --color-by)
            mapfile -t COMPREPLY < <(compgen -W "altitude speed hdop satellites fix" -- "$cur")
            return
            ;;
        --time-zone)
            # An offset, or a zone of tzdata by its name ("Europe/Oslo").
            local zones=/usr/share/zoneinfo
            if [[ -d $zones && $cur != [+-]* ]]; then
                mapfile -t COMPREPLY < <(cd "$zones" && compgen -f -- "$cur" |
                    grep -E '^[A-Z][A-Za-z_+-]*(/[A-Za-z0-9_+-]+)*$')
                compopt -o nospace 2>/dev/null
            fi
            return
            ;;
        --split-distance | --simplify)
            [[ $cur =~ ^[0-9]*\.?[0-9]+$ ]] && COMPREPLY=("${cur}m" "${cur}km")
            return
            ;;
        --speed-unit)
            mapfile -t COMPREPLY < <(compgen -W "km/h m/s kn mph" -- "$cur")
            return
            ;;
        --data)
            # One name after another, separated by commas; "all" and "none" stand alone.
            local taken=
            [[ $cur == *,* ]] && taken=${cur%,*},
            local names="speed course hdop vdop pdop satellites fix fixtype geoid magvar dgpsage"
            names+=" dgpsstation laterror lonerror alterror"
            [[ -z $taken ]] && names+=" all none"
            mapfile -t COMPREPLY < <(compgen -P "$taken" -W "$names" -- "${cur##*,}")
            compopt -o nospace 2>/dev/null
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
    # A running gpsd is a log too, once its name is begun.
    if [[ -n $cur && gpsd://localhost:2947 == "$cur"* ]]; then
        COMPREPLY+=(gpsd://localhost:2947)
    fi
}
complete -F _ostrel_convert ostrel-convert
