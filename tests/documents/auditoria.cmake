# The attachments' audit and report, the attachment types, the acervo print and the QJX protocols.
quorvane_test(test_auditoria_qjx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_auditoria_qjx.cpp
  LIBS qv_documents qv_fixture_documentos)
