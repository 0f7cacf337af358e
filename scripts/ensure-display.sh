# Sourced by the scripts whose tests open windows. Without a display, starts Xvfb for as long as
# the calling script runs, and exports DISPLAY. Xvfb writes its display number once it accepts
# connections; if it exits first, no editor test could run as meant, so the calling script stops
# there with Xvfb's own words.
ensure_display()
{
    [ -z "${DISPLAY:-}" ] || return 0

    local number=99 ready log
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
        number=$((number - 1))
    done
    ready=$(mktemp)
    log=$(mktemp)

    # Clients authenticate with a cookie, as on a desktop: without one, LeakSanitizer's tracer
    # crashed at every check of a test program that had opened a second X connection.
    export XAUTHORITY
    XAUTHORITY=$(mktemp)
    xauth -q -f "$XAUTHORITY" add ":$number" . "$(mcookie)"

    Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" 3> "$ready" 2> "$log" &
    virtual_display_pid=$!
    trap 'kill "$virtual_display_pid" 2> /dev/null; rm -f "$XAUTHORITY"' EXIT

    for _ in $(seq 600); do
        [ -s "$ready" ] && break
        kill -0 "$virtual_display_pid" 2> /dev/null || break
        sleep 0.1
    done

    if [ ! -s "$ready" ]; then
        echo "error: Xvfb could not start, and the editor tests need a display. Xvfb said:" >&2
        cat "$log" >&2
        rm -f "$ready" "$log"
        exit 1
    fi

    export DISPLAY=":$number"
    rm -f "$ready" "$log"
}
