# SPDX-License-Identifier: MIT
# Bash completion for tessary-scan: its options, their fixed values, and
# folders everywhere else.

_tessary_scan()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --type | --min-kb | --max-kb | --min-size | --max-size | --since | --threads | \
            --rotational-readers)
            return
            ;;
        --area | --exclude)
            _filedir -d
            return
            ;;
        --search)
            # A comma-separated list: complete its last item.
            local done_part=
            [[ $cur == *,* ]] && done_part=${cur%,*},
            COMPREPLY=($(compgen -P "$done_part" -W 'zero dup name portions similar' \
                -- "${cur##*,}"))
            compopt -o nospace
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'csv json paths' -- "$cur"))
            return
            ;;
        --similarity)
            COMPREPLY=($(compgen -W 'very-high high medium low' -- "$cur"))
            return
            ;;
        --session)
            _filedir Tessary
            return
            ;;
        --cache)
            _filedir
            return
            ;;
        --link)
            COMPREPLY=($(compgen -W 'hard reflink' -- "$cur"))
            return
            ;;
        --keep)
            COMPREPLY=($(compgen -W 'first oldest newest' -- "$cur"))
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--type= --no-subfolders --min-kb= --max-kb=
            --min-size= --max-size= --since= --area= --exclude= --stdin --search=
            --similarity= --fuzzy --hidden --no-protect --versions --format= --null --session=
            --quiet --link= --keep= --dry-run --threads= --rotational-readers= --cache= --no-cache
            --help --version
            -0 -q -h -V' \
            -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    _filedir -d
}
complete -F _tessary_scan tessary-scan
