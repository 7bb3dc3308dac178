#!/usr/bin/env sh
# Prints the directory scripts/build-deps.sh builds and caches into.
echo "${TINTWELL_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tintwell-deps}"
