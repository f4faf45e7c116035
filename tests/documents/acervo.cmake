# The branches' picture collections through their windows, against the local S3 peer.
quorvane_test(test_acervo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_acervo.cpp
  LIBS qv_documents qv_fixture_documentos)
