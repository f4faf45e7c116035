/*
 * Lets the user fill in the missing personal data of one person on an add-on and writes it back to
 * the caller's record. AlterarDadosPessoaAditivo is the way in: it turns away a missing or
 * complete person, copies the record into the dialog, runs it modally and copies the fields back
 * only on acceptance. FormShow decides from the loaded texts which fields are open, so they must
 * be filled before exec. Button1Click validates before it closes, so an accepted dialog has passed
 * those checks.
 */
#include "backoffice/telas/frmAlterarCpfNascimentoCliente.h"

#include "core/Local.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/Validadores.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAlterarCpfNascimentoCliente::TfrmAlterarCpfNascimentoCliente(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmAlterarCpfNascimentoCliente"), QStringLiteral("Atualizar Dados Cliente"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    lblNomeCliente = new QLabel(QStringLiteral("Nome Cliente"), this);
    lblNomeCliente->setObjectName(QStringLiteral("lblNomeCliente"));
    v->addWidget(lblNomeCliente);
    auto *f = new QFormLayout;
    auto campo = [&](const QString &rotulo, const char *nome, const QString &mascara) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        if (!mascara.isEmpty())
            e->setInputMask(mascara);
        f->addRow(rotulo, e);
        return e;
    };
    EdtCdCPF = campo(QStringLiteral("CPF"), "EdtCdCPF", QStringLiteral("999.999.999-99;_"));
    EdtDtNascimento = campo(QStringLiteral("Dt. Nascimento"), "EdtDtNascimento", QStringLiteral("99/99/9999;_"));
    medtFoneSMS = campo(QStringLiteral("Celular Contato"), "medtFoneSMS", QStringLiteral("(99)99999-9999;_"));
    EdtDsEmail = campo(QStringLiteral("E-mail"), "EdtDsEmail", QString());
    edtRG = campo(QStringLiteral("RG"), "edtRG", QString());
    v->addLayout(f);
    v->addLayout(LinhaDeFecho(this,
                              {{QStringLiteral("Button1"), QStringLiteral("Confirmar"), 0, &Button1, [this] { Button1Click(); }},
                               {QStringLiteral("Button2"), QStringLiteral("Cancelar"), 0, &Button2, [this] { Fecha(QDialog::Rejected); }}},
                              true));
}

void TfrmAlterarCpfNascimentoCliente::FormShow()
{
    TfrmSimples::FormShow();
    // Only blanks may be filled in.
    EdtCdCPF->setEnabled(util::RetornaNumeros(EdtCdCPF->text()).isEmpty());
    // A masked edit still returns its separators when blank, here "//", so the digits are tested
    // instead of the text; otherwise an empty date would look filled and stay locked.
    EdtDtNascimento->setEnabled(util::RetornaNumeros(EdtDtNascimento->text()).isEmpty());
    medtFoneSMS->setEnabled(util::RetornaNumeros(medtFoneSMS->text()).isEmpty());
    EdtDsEmail->setEnabled(EdtDsEmail->text().isEmpty());
    edtRG->setEnabled(edtRG->text().isEmpty());
}

void TfrmAlterarCpfNascimentoCliente::Button1Click()
{
    if (!util::ValidaCPF(util::RetornaNumeros(EdtCdCPF->text()))) {
        Local->MSG_OK(QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!"));
        EdtCdCPF->setFocus();
        return;
    }
    if (!util::ValidaData(EdtDtNascimento->text(), true)) {
        Local->MSG_OK(QStringLiteral("A Data de Nascimento é Obrigatório E/OU foi Informado Errado!"));
        EdtDtNascimento->setFocus();
        return;
    }
    if (flTeleMedicina) {
        const QString email = EdtDsEmail->text().trimmed();
        // With flTeleMedicina one contact is enough: a valid e-mail or a phone of more than 10
        // digits. The full mask holds 2 area digits plus 9, so 11 digits pass and one less is
        // refused.
        if ((!email.isEmpty() && util::ValidaEmail(email)) || util::RetornaNumeros(medtFoneSMS->text()).size() > 10) {
            Fecha(QDialog::Accepted);
            return;
        }
        Local->MSG_OK(QStringLiteral("ATENÇÃO! Informe um telefone Contato ou um Email!"), true);
        return;
    }
    Fecha(QDialog::Accepted);
}

namespace backoffice {

bool AlterarDadosPessoaAditivo(QWidget *dono, PessoaAditivo *pessoa)
{
    if (!pessoa) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependente Para Alterar os Dados!"));
        return false;
    }
    if (pessoa->completo == QLatin1String("1")) {
        Local->MSG_OK(QStringLiteral("Pessoa Já possui os dados Principais Informada! Impossível Alterar Por Aqui"));
        return false;
    }
    TfrmAlterarCpfNascimentoCliente f(dono);
    f.flTeleMedicina = pessoa->teleMedicina;
    f.lblNomeCliente->setText(pessoa->nome);
    // Only the digits are loaded; the input mask supplies the dots and the dash. The phone below
    // works the same way.
    f.EdtCdCPF->setText(util::RetornaNumeros(pessoa->cpf));
    f.EdtDtNascimento->setText(pessoa->nascimento);
    f.medtFoneSMS->setText(util::RetornaNumeros(pessoa->foneSMS));
    f.EdtDsEmail->setText(pessoa->email);
    f.edtRG->setText(pessoa->rg);
    // Cancelling returns before any assignment, so the record keeps its former values.
    if (f.exec() != QDialog::Accepted)
        return false;
    pessoa->cpf = util::RetornaNumeros(f.EdtCdCPF->text());
    // The birth date goes back with the mask's slashes, while CPF and phone go back as bare
    // digits.
    pessoa->nascimento = f.EdtDtNascimento->text();
    pessoa->foneSMS = util::RetornaNumeros(f.medtFoneSMS->text());
    pessoa->email = f.EdtDsEmail->text().trimmed();
    pessoa->rg = f.edtRG->text().trimmed();
    return true;
}

} // namespace backoffice
