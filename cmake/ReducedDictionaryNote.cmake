# cmake -DSOURCE_DATA=... -DNOTE=... -P ReducedDictionaryNote.cmake
# After the data is built: a dictionary built without the full source data
# is marked with NOTE (data/reduced-dictionary.txt, naming what was missing;
# the about box and scripts/build.sh tell it), a full one has no NOTE.
set(required xinhua/word.json.gz xinhua/ci.json.gz xinhua/idiom.json.gz xinhua/xiehouyu.json.gz
             lexicon/synonym-cilin.txt lexicon/antonym.txt)
set(missing "")
foreach(f IN LISTS required)
  if(NOT EXISTS "${SOURCE_DATA}/${f}")
    string(APPEND missing "  ${SOURCE_DATA}/${f}\n")
  endif()
endforeach()
if(missing STREQUAL "")
  file(REMOVE "${NOTE}")
else()
  file(WRITE "${NOTE}" "精简词库: built without these source files:\n${missing}")
  message(WARNING "精简词库: the dictionary was built without the full source data "
                  "(no idioms, no xiehouyu, English-only words). Missing:\n${missing}"
                  "Put them in place (see README, \"Where the content comes from\") and build again.")
endif()
