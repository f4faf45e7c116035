# Electronic signature: the bodies, the row and its procedures, both exchanges against a local HTTPS peer,
# the e-mail through a local SMTP peer, the follow-up list and the download; the dialogs through their widgets.
add_library(qv_fixture_assinatura INTERFACE)
target_sources(qv_fixture_assinatura PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FixtureAssinatura.h ${CMAKE_CURRENT_LIST_DIR}/PeerAssinatura.h)
set_property(TARGET qv_fixture_assinatura PROPERTY LINK_LIBRARIES qv_documents qv_testsupport)
quorvane_register(qv_fixture_assinatura)

quorvane_test(test_assinatura
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_assinatura.cpp
  LIBS qv_documents qv_fixture_assinatura)
quorvane_test(test_assinatura_telas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_assinatura_telas.cpp
  LIBS qv_documents qv_fixture_assinatura)
