# The collection agency's registrations, remittance and return files: the rules and file layouts without a
# database, the server's procedures, and the FTP exchanges with a local peer.
quorvane_test(test_centercob
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_centercob.cpp ${CMAKE_CURRENT_LIST_DIR}/test_centercob_telas.cpp
  LIBS qv_integrations)
