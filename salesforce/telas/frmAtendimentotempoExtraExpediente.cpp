/*
 * Shows an overtime request read-only and sends the user's decision on it to the server. Both
 * buttons lead to Atende, which asks for confirmation, calls the procedure with the status of the
 * decision, and closes the dialog only after success. The constructor leaves the fields blank and
 * idSOlicitacao at 0, so the opener fills them before showing the dialog.
 */
#include "salesforce/telas/frmAtendimentotempoExtraExpediente.h"

#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "salesforce/expediente/Expediente.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAtendimentotempoExtraExpediente::TfrmAtendimentotempoExtraExpediente(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmAtendimentotempoExtraExpediente"), QStringLiteral("Atendimento Tempo Extra"),
                                   QSize(460, 320));
    auto *f = new QFormLayout;
    edtFuncionario = Nomeado<QLineEdit>(this, "edtFuncionario");
    edtFuncionario->setReadOnly(true);
    edtTempoSolicitado = Nomeado<QLineEdit>(this, "edtTempoSolicitado");
    edtTempoSolicitado->setReadOnly(true);
    mmoJustificativa = Nomeado<QPlainTextEdit>(this, "mmoJustificativa");
    mmoJustificativa->setReadOnly(true);
    f->addRow(QStringLiteral("Funcionário"), edtFuncionario);
    f->addRow(QStringLiteral("Tempo Solicitado (HH:MM)"), edtTempoSolicitado);
    f->addRow(QStringLiteral("Justificativa"), mmoJustificativa);
    v->addLayout(f);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnAprovar"), QStringLiteral("Aprovar"), 0, &btnAprovar,
                                      [this] { btnAprovarClick(); }},
                                     {QStringLiteral("btnReprovar"), QStringLiteral("Reprovar"), 0, &btnReprovar,
                                      [this] { btnReprovarClick(); }}}));
}

void TfrmAtendimentotempoExtraExpediente::btnAprovarClick()
{
    // Status 3 is what approval sends; rejection sends 2 through the same path.
    Atende(3, QStringLiteral("Deseja Mesmo Aprovar o Tempo Extra"), QStringLiteral("Tempo Extra Liberado com Sucesso!"),
           QStringLiteral("erro ao Liberar!"));
}

void TfrmAtendimentotempoExtraExpediente::btnReprovarClick()
{
    Atende(2, QStringLiteral("Deseja Mesmo Rejeitar o Tempo Extra"), QStringLiteral("Tempo Extra Rejeitado com Sucesso!"),
           QStringLiteral("erro ao rejeitar!"));
}

// Runs the steps common to both decisions; the caller supplies the status and the three texts. Any
// answer but yes leaves the request untouched and the dialog open.
void TfrmAtendimentotempoExtraExpediente::Atende(int status, const QString &pergunta, const QString &sucesso,
                                                  const QString &falha)
{
    if (Local->MSG_SIM_NAO(pergunta) != mrYes)
        return;
    // The refusal is caught ahead of the general handler so that its server message can be shown;
    // when that message is empty, the failure text stands alone. Both handlers return before
    // Fecha, which keeps the dialog open for another try.
    try {
        expediente::AtendeSolicitacao(idSOlicitacao, Local->idUsuario, status);
    } catch (const db::ProcedimentoRecusado &e) {
        // The server's reason goes with the message.
        Local->MSG_OK(e.mensagemServidor().isEmpty() ? falha : falha + QStringLiteral("\r\r") + e.mensagemServidor(), true);
        return;
    } catch (const std::exception &e) {
        Local->MSG_OK(falha + QStringLiteral("\r\r") + QString::fromUtf8(e.what()), true);
        return;
    }
    Local->MSG_OK(sucesso);
    // 1 equals QDialog::Accepted, so an opener can tell a decision that was carried out from a
    // dismissed dialog.
    Fecha(1);
}
