# Tests of the RIFF/WAVE reader and writer.
set(wave_tests ${CMAKE_CURRENT_LIST_DIR})

jv_add_test(jvplatform_wave_file_test LABEL platform
  SOURCES ${wave_tests}/WaveFileTest.cpp LIBS jvplatform)

jv_add_fuzzer(jvplatform_wave_file_fuzzer LABEL platform CORPUS ${wave_tests}/fuzz/wav
  SOURCES ${wave_tests}/WaveFileFuzz.cpp LIBS jvplatform)
