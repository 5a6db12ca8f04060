#!/usr/bin/env bash
# Sets everything up, builds the dictionary with its data, and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
cd "$here/build/Mirulan"
exec "./Mirulan汉语电子字典"
