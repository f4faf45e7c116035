# The FTP attach window and the core service that opens it, against a local FTP server (pyftpdlib).
quorvane_test(test_anexar_ftp
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_anexar_ftp.cpp
  LIBS qv_documents qv_testsupport)
