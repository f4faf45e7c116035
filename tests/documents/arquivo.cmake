# The physical archive: codes, moves of contract files, archiving with scans against the local S3 peer.
quorvane_test(test_arquivo_fisico
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_arquivo_fisico.cpp
  LIBS qv_documents qv_fixture_documentos)
