/*
 * Runs the dialog that records an employee's phone numbers. btnGravarClick reduces the main number
 * to digits, requires it, and saves all three through expediente::GravaContatos. It closes with 1
 * only after a successful save; a failure leaves the dialog open with what was typed.
 */
#include "salesforce/telas/frmContatosFuncionario.h"

#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/ui/PecasDialogo.h"
#include "salesforce/expediente/Expediente.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmContatosFuncionario::TfrmContatosFuncionario(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmContatosFuncionario"), QStringLiteral("Contatos - Funcionário"), QSize(420, 200));
    lblFuncionario = Nomeado<QLabel>(this, "lblFuncionario");
    v->addWidget(lblFuncionario);
    auto *f = new QFormLayout;
    edtFoneSMS = Nomeado<QLineEdit>(this, "edtFoneSMS");
    // In this mask a 0 accepts a digit without requiring it, so the edit can be left partly or
    // wholly blank.
    edtFoneSMS->setInputMask(QStringLiteral("(00)00000-0000;_"));
    EdtCdTelefones = Nomeado<QLineEdit>(this, "EdtCdTelefones");
    EdtCdTelefones->setMaxLength(15);
    edtFOneCelular = Nomeado<QLineEdit>(this, "edtFOneCelular");
    edtFOneCelular->setMaxLength(30);
    f->addRow(QStringLiteral("Celular Principal*"), edtFoneSMS);
    f->addRow(QStringLiteral("Fone Fixo: "), EdtCdTelefones);
    f->addRow(QStringLiteral("Outro Contato Celular"), edtFOneCelular);
    v->addLayout(f);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnGravar"), QStringLiteral("Gravar"), 0, &btnGravar,
                                      [this] { btnGravarClick(); }},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                      [this] { Fecha(2); }}}));
}

void TfrmContatosFuncionario::btnGravarClick()
{
    QString sms;
    // The text still carries the mask's punctuation: (11)90000-0000 becomes 11900000000, and a
    // blank edit leaves an empty string, which the next test catches.
    for (const QChar c : edtFoneSMS->text())
        if (c.isDigit())
            sms += c;
    if (sms.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o Telefone principal"), true);
        edtFoneSMS->setFocus();
        return;
    }
    // A positive complement key means the employee already has a record; this selects the wording
    // of both the error and the success message.
    const bool altera = idFuncionarioComplemento > 0;
    try {
        expediente::GravaContatos(idFuncionario, idFuncionarioComplemento, EdtCdTelefones->text(), edtFOneCelular->text(), sms);
    } catch (const std::exception &e) {
        // The pointer cast gives null for other exceptions, which then fall back to what(). A
        // refusal by the procedure shows the server's own message.
        const auto *r = dynamic_cast<const db::ProcedimentoRecusado *>(&e);
        const QString motivo = r ? r->mensagemServidor() : QString::fromUtf8(e.what());
        const QString texto = altera ? QStringLiteral("ERRO AO Alterar Contato") : QStringLiteral("ERRO AO Incluir Contato");
        Local->MSG_OK(motivo.isEmpty() ? texto : texto + QStringLiteral("\r\r") + motivo, true);
        return;
    }
    Local->MSG_OK(altera ? QStringLiteral("Contatos ALTERADO com Sucesso!") : QStringLiteral("Contatos SALVO com Sucesso!"));
    Fecha(1);
}
