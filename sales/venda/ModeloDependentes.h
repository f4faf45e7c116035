#pragma once
// The spreadsheet template a company fills with its dependants, kept on the group's web server.
#include <QString>

namespace venda {

// Path of the template under the web server's base address, and the name it is saved under.
QString CaminhoModeloDependentes();
QString NomeModeloDependentes();

// Downloads the template from `urlServidor` (the web server's HTTPS base) into `pasta`, a separator
// added when missing, as NomeModeloDependentes(); `arquivo` receives the saved path. Returns the empty
// string when done, else the message to show ("Erro: <kind> | Mensagem: <text>."); a failure leaves no
// file behind.
QString BaixaModeloDependentes(const QString &urlServidor, const QString &pasta, QString *arquivo = nullptr);

} // namespace venda
