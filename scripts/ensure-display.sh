# Sourced by the scripts whose tests open windows. Without a display, starts Xvfb on a free number
# for as long as the calling script runs, and exports DISPLAY. Xvfb writes its display number once
# it accepts connections; if it exits first, no editor test could run as meant, so the calling
# script stops there with Xvfb's own words.
ensure_display()
{
    [ -z "${DISPLAY:-}" ] || return 0

    local number_file log
    number_file=$(mktemp)
    log=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$number_file" 2> "$log" &
    virtual_display_pid=$!
    trap 'kill "$virtual_display_pid" 2> /dev/null' EXIT

    for _ in $(seq 600); do
        [ -s "$number_file" ] && break
        kill -0 "$virtual_display_pid" 2> /dev/null || break
        sleep 0.1
    done

    if [ ! -s "$number_file" ]; then
        echo "error: Xvfb could not start, and the editor tests need a display. Xvfb said:" >&2
        cat "$log" >&2
        rm -f "$number_file" "$log"
        exit 1
    fi

    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file" "$log"
}
