# cmake -DSOURCE_DIR=... -DNPM_DIR=... -DDEB_CACHE=... -DOUT=... -P GatherLicenses.cmake
# Copies the program's licence and every data source's own notice into OUT
# (the program directory's licenses/), each under a name that says whose.
# A notice that cannot be found stops the build: the package must not ship
# without it.
file(MAKE_DIRECTORY "${OUT}")
set(copies
  "${SOURCE_DIR}/LICENSE=LICENSE"
  "${SOURCE_DIR}/packaging/copyright=copyright"
  "${NPM_DIR}/pinyin-pro/LICENSE=LICENSE-pinyin-pro.txt"
  "${NPM_DIR}/cnchar-order/LICENSE=LICENSE-cnchar-order.txt"
  "${NPM_DIR}/cnchar-radical/LICENSE=LICENSE-cnchar-radical.txt"
  "${NPM_DIR}/hanzi/LICENSE.txt=LICENSE-hanzi.txt"
  "${NPM_DIR}/hanzi-writer-data/ARPHICPL.TXT=LICENSE-hanzi-writer-data-ARPHICPL.txt"
  "${NPM_DIR}/nodejieba/LICENSE=LICENSE-nodejieba.txt"
  "${NPM_DIR}/lunar-javascript/LICENSE=LICENSE-lunar-javascript.txt"
  "${NPM_DIR}/decimal.js/LICENCE.md=LICENCE-decimal.js.txt"
  "${NPM_DIR}/cldr-core/LICENSE=LICENSE-CLDR.txt"
  "/usr/share/doc/unicode-data/copyright=copyright-unicode-data.txt"
  "/usr/share/doc/rime-data-wubi/copyright=copyright-rime-data-wubi.txt"
  "/usr/share/doc/rime-data-stroke/copyright=copyright-rime-data-stroke.txt"
  "/usr/share/doc/rime-data-terra-pinyin/copyright=copyright-rime-data-terra-pinyin.txt"
  "${DEB_CACHE}/ibus-table-wubi/usr/share/doc/ibus-table-wubi/copyright=copyright-ibus-table-wubi.txt")
foreach(copy IN LISTS copies)
  string(REGEX MATCH "^(.*)=([^=]*)$" _ "${copy}")
  set(from "${CMAKE_MATCH_1}")
  set(to "${CMAKE_MATCH_2}")
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "The licence notice ${from} is missing; run scripts/setup.sh.")
  endif()
  file(COPY_FILE "${from}" "${OUT}/${to}" ONLY_IF_DIFFERENT)
endforeach()
