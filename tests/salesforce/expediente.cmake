# Working hours and employee administration: the server's rules of schedules, an employee's schedule,
# overtime attendance, releases, contacts and banners; the reports' queries; the screens through their widgets.
quorvane_test(test_expediente
  SOURCES test_expediente_servidor.cpp test_expediente_telas.cpp FixtureExpediente.h
  LIBS qv_salesforce)
