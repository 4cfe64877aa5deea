# Sourced by the scripts that run the Windows build headless under Wine (with
# ROOT set to the repository): a private Wine prefix under build/windows, made
# on first use, and SDL's dummy drivers with no window driver, so that the
# programs draw in memory and Wine needs no X server.
export WINEPREFIX="$ROOT/build/windows/wineprefix" WINEDEBUG=-all WINEARCH=win64
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
fi
