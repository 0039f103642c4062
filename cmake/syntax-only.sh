#!/bin/sh
# The compiler launcher of the syntax pass (VD_SYNTAX_CHECK in CMakeLists.txt):
# runs the compile command it is given with -fsyntax-only (clang still writes
# the dependency file), then marks the object the command names after -o as
# made, empty, so that the build tool runs the pass again only when the source
# or a header it includes changes.
set -e
"$@" -fsyntax-only
out=
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then out=$arg; fi
  prev=$arg
done
if [ -n "$out" ]; then : >"$out"; fi
