# The attachments' audit and report, the attachment types, the acervo print and the QJX protocols.
quorvane_test(test_auditoria_qjx
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_auditoria_qjx.cpp ${CMAKE_CURRENT_LIST_DIR}/FixtureDocumentos.h
  LIBS qv_documents qv_testsupport)
target_compile_definitions(test_auditoria_qjx PRIVATE QV_FONTES_DIR="${CMAKE_SOURCE_DIR}")
