# Partner network reports: the report queries over a small partner fixture.
quorvane_test(test_relatorios_conveniados
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_relatorios_conveniados.cpp ${CMAKE_CURRENT_LIST_DIR}/FixtureConveniados.h
  LIBS qv_partners)
