# Sourced by run.sh and test.sh (with "repo" set to the clone): CMake arguments in
# "compiler_cache" that build through ccache when the set-up installed it.
compiler_cache=()
if command -v ccache >/dev/null 2>&1; then
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the clone, so a fresh clone anywhere reuses earlier builds.
  export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=1
fi
