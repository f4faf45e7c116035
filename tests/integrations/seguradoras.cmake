# Insurer files and sheets: the NEW, TIT and PAG files and their server rules, the MAG selection with its marks
# and workbook, the MAPFRE selection and its workbook; the five screens through their widgets.
quorvane_test(test_seguradoras
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_seguradoras.cpp ${CMAKE_CURRENT_LIST_DIR}/test_segurados.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_seguradoras_telas.cpp ${CMAKE_CURRENT_LIST_DIR}/FixtureSegurados.h
  LIBS qv_integrations)
