# The documents' screens' fixture: the local S3 peer, the local upload page and the message recorder.
add_library(qv_fixture_documentos INTERFACE)
target_sources(qv_fixture_documentos PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FixtureDocumentos.h)
set_property(TARGET qv_fixture_documentos PROPERTY LINK_LIBRARIES qv_documents qv_testsupport)
quorvane_register(qv_fixture_documentos)
