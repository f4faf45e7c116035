# Electronic signature: the bodies, the row and its procedures, both exchanges against a local HTTPS peer,
# the e-mail through a local SMTP peer, the follow-up list and the download; the dialogs through their widgets.
quorvane_test(test_assinatura
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_assinatura.cpp ${CMAKE_CURRENT_LIST_DIR}/FixtureAssinatura.h
  LIBS qv_documents qv_testsupport)
quorvane_test(test_assinatura_telas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_assinatura_telas.cpp ${CMAKE_CURRENT_LIST_DIR}/FixtureAssinatura.h
  LIBS qv_documents qv_testsupport)
