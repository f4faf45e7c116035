# The cloud file viewer of the core, against the local S3 peer and a local web server.
quorvane_test(test_visualizador_nuvem
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_visualizador_nuvem.cpp
  LIBS qv_testsupport)
