# Runs lupdate over the program's sources into copies of its catalogues and fails when any copy
# then holds a text without its translation (a new or changed text: "unfinished") or one the
# sources no longer have ("vanished", "obsolete"). The catalogues themselves stay as they are.
#   cmake -DLUPDATE=... -DSOURCES=list-file -DCATALOGUES=a.ts|b.ts -DOPTIONS=...|... -DWORK=dir -P ...
string(REPLACE "|" ";" catalogues "${CATALOGUES}")
string(REPLACE "|" ";" options "${OPTIONS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(faults "")
foreach(catalogue IN LISTS catalogues)
    get_filename_component(name "${catalogue}" NAME)
    set(copy "${WORK}/${name}")
    file(COPY_FILE "${catalogue}" "${copy}")
    execute_process(COMMAND "${LUPDATE}" -silent ${options} "@${SOURCES}" -ts "${copy}"
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
        message(FATAL_ERROR "lupdate failed on ${name} (${status}):\n${errors}")
    endif()
    # Each entry left without a translation, by its context and the first line of its text.
    file(STRINGS "${copy}" lines ENCODING UTF-8)
    set(context "")
    set(source "")
    foreach(line IN LISTS lines)
        if(line MATCHES "<name>(.*)</name>")
            set(context "${CMAKE_MATCH_1}")
        elseif(line MATCHES "<source>(.*)")
            string(REGEX REPLACE "</source>.*" "" source "${CMAKE_MATCH_1}")
        elseif(line MATCHES "<translation type=\"(unfinished|vanished|obsolete)\"")
            string(APPEND faults "  ${name}: ${CMAKE_MATCH_1}: ${context}: \"${source}\"\n")
        endif()
    endforeach()
endforeach()

if(NOT faults STREQUAL "")
    message(FATAL_ERROR
        "The catalogues do not match the program's texts:\n${faults}"
        "Run 'cmake --build build/dev --target update_translations' and translate what it marks "
        "unfinished in app/translations/.")
endif()
message(STATUS "Every text is translated in: ${CATALOGUES}")
