# Tests of the platform core's data root, registry store, product settings, atomic file writer,
# whole-file reader, profile files, string tables, text decoding and module loader.
set(core_tests ${CMAKE_CURRENT_LIST_DIR})

jv_add_test(jvplatform_data_root_test LABEL platform
  SOURCES ${core_tests}/DataRootTest.cpp LIBS jvplatform)

jv_add_test_helper(jvplatform_registry_writer
  SOURCES ${core_tests}/RegistryWriter.cpp LIBS jvplatform)
jv_add_test(jvplatform_registry_store_test LABEL platform
  SOURCES ${core_tests}/RegistryStoreTest.cpp LIBS jvplatform)
add_dependencies(jvplatform_registry_store_test jvplatform_registry_writer)

jv_add_test(jvplatform_atomic_file_test LABEL platform
  SOURCES ${core_tests}/AtomicFileTest.cpp LIBS jvplatform)

jv_add_test(jvplatform_whole_file_test LABEL platform
  SOURCES ${core_tests}/WholeFileTest.cpp LIBS jvplatform)

jv_add_test(jvplatform_product_settings_test LABEL platform
  SOURCES ${core_tests}/ProductSettingsTest.cpp LIBS jvplatform)

jv_add_test(jvplatform_private_profile_test LABEL platform
  SOURCES ${core_tests}/PrivateProfileTest.cpp LIBS jvplatform)

jv_add_test(jvplatform_string_table_test LABEL platform
  SOURCES ${core_tests}/StringTableTest.cpp LIBS jvplatform)

jv_add_test(jvplatform_text_decoding_test LABEL platform
  SOURCES ${core_tests}/TextDecodingTest.cpp LIBS jvplatform)

# A library the loader's tests copy into a scratch install path; it stays out of build/JVC.
add_library(jvplatform_test_module MODULE ${core_tests}/TestModule.cpp)
target_link_libraries(jvplatform_test_module PRIVATE jvplatform)
set_target_properties(jvplatform_test_module PROPERTIES
  PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/modules
  BUILD_RPATH ${JV_INSTALL_DIR})
jv_add_test(jvplatform_module_loader_test LABEL platform
  SOURCES ${core_tests}/ModuleLoaderTest.cpp LIBS jvplatform)
add_dependencies(jvplatform_module_loader_test jvplatform_test_module)
target_compile_definitions(jvplatform_module_loader_test PRIVATE
  JV_TEST_MODULE="$<TARGET_FILE:jvplatform_test_module>")

jv_add_fuzzer(jvplatform_profile_fuzzer LABEL platform CORPUS ${core_tests}/fuzz/ini
  SOURCES ${core_tests}/PrivateProfileFuzz.cpp LIBS jvplatform)
