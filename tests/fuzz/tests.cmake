# The fuzz targets' bodies as tests: read into the tests' folder (not added
# as a folder of its own) so that Qt's test defines, and with them the tests'
# precompiled headers, are the same as every other test's.
set(VELMOR_FUZZ_TARGETS
  envelope login_reply patient_shapes patients_page record_lists
  consultation consultation_documents medication appointments invoices templates dashboard tracking
  history vaccination antecedents assistant generated_pdf office_users patient_writes transcription)

set(target_sources ${CMAKE_CURRENT_LIST_DIR}/FuzzTarget.cpp ${CMAKE_CURRENT_LIST_DIR}/FuzzTarget.h)
foreach(target IN LISTS VELMOR_FUZZ_TARGETS)
  list(APPEND target_sources ${CMAKE_CURRENT_LIST_DIR}/fuzz_${target}.cpp)
endforeach()
# The targets' bodies are compiled once, for both tests below, with the
# tests' options so that they read the tests' precompiled headers.
add_library(VelmorFuzzBodies OBJECT ${target_sources})
set_target_properties(VelmorFuzzBodies PROPERTIES AUTOMOC OFF QT_TESTCASE_BUILDDIR "${VELMOR_TEST_BUILDDIR}")
target_link_libraries(VelmorFuzzBodies PRIVATE VelmorTestSupport)
target_compile_options(VelmorFuzzBodies PRIVATE ${VELMOR_TEST_OPTIONS})
target_precompile_headers(VelmorFuzzBodies REUSE_FROM VelmorTestSupport)

velmor_add_test(tst_fuzz_replay fuzz tst_fuzz_replay.cpp)
target_link_libraries(tst_fuzz_replay PRIVATE VelmorFuzzBodies)
list(JOIN VELMOR_FUZZ_TARGETS "," fuzz_target_names)
target_compile_definitions(tst_fuzz_replay PRIVATE VELMOR_FUZZ_CORPUS="${CMAKE_CURRENT_LIST_DIR}/corpus"
  VELMOR_FUZZ_TARGET_NAMES="${fuzz_target_names}")

# Writes real replies of the stand-in into corpus/<target>/ when
# VELMOR_FUZZ_SEED_DIR names a folder; without it, checks that each target
# reads every one of them.
velmor_add_test(tst_fuzz_seeds fuzz tst_fuzz_seeds.cpp)
target_link_libraries(tst_fuzz_seeds PRIVATE VelmorFuzzBodies)


# Every reader a target calls is one a data source reaches.
velmor_add_test(tst_fuzz_readers fuzz tst_fuzz_readers.cpp)
target_compile_definitions(tst_fuzz_readers PRIVATE VELMOR_FUZZ_SOURCES="${CMAKE_CURRENT_LIST_DIR}"
  VELMOR_FUZZ_TARGET_NAMES="${fuzz_target_names}")
