# The documents registry, the company procedures and the document list through their widgets, against the
# local S3 peer and the local upload page.
quorvane_test(test_documentos_arquivos
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cadastros_documentos.cpp
  LIBS qv_documents qv_fixture_documentos)
