# Partner feedback: the writers' server checks and the recipient's reading mark.
quorvane_test(test_feedback_conveniados
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_feedback_conveniados.cpp
  LIBS qv_partners)

# The pharmacy chain's file: names, the request body and the exchange with the web server.
quorvane_test(test_integracao_drogasil
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_integracao_drogasil.cpp
  LIBS qv_partners)
