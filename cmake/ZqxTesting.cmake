# One test executable per library; every test class in it is registered with
# CTest on its own, so a failing class names itself and runs alone.
#
#   zqx_add_test_suite(NAME core_tests
#                      GUI                       # QApplication instead of QCoreApplication
#                      LIBS zqx_core
#                      CLASSES TestUtils TestSettings
#                      SOURCES tst_utils.cpp tst_settings.cpp)
function(zqx_add_test_suite)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "LIBS;CLASSES;SOURCES;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE zqx_testmain_gui)
  else()
    target_link_libraries(${T_NAME} PRIVATE zqx_testmain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} zqx_testsupport Qt6::Test)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  foreach(cls IN LISTS T_CLASSES)
    add_test(NAME ${T_NAME}.${cls} COMMAND ${T_NAME} ${cls})
    set_tests_properties(${T_NAME}.${cls} PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZQX_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZQX_TEST_BASE_SCHEMA_DB=${CMAKE_BINARY_DIR}/testdata/base-schema.fdb"
      LABELS "${T_LABELS}")
  endforeach()
endfunction()
