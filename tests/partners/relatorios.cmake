# Partner network reports: the report queries over a small partner fixture.
quorvane_test(test_relatorios_conveniados
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_relatorios_conveniados.cpp
  LIBS qv_partners)

# Value-added services registry: the procedures' server checks, the service value without SVA and the
# registration screen through its widgets.
quorvane_test(test_cadastro_sva
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cadastro_sva.cpp
  LIBS qv_partners)
