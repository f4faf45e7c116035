# The counter line's branch boletos: the Itaú computation, the generation on the server, the four CNAB 400
# files, the release rule, the manual settlement, the parameters and the reports' queries; the screens.
quorvane_test(test_boletos_ondrela
  SOURCES test_boletos_ondrela.cpp test_boletos_ondrela_telas.cpp FixtureBoletosOndrela.h
  LIBS qv_counterline)
