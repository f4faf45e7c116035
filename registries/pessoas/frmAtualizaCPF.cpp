/*
 * Shows a dialog that asks for a person's CPF and stays open until the update succeeds. The opener
 * sets the person, the contract and AtualizaFuncionario; confirming passes them with the digits
 * typed to TAtualizaCPF, which decides the outcome. Only a Gravado result sets m_atualizado, the
 * flag FormClose checks before letting the window go.
 */
#include "registries/pessoas/frmAtualizaCPF.h"
#include "core/Telas.h"
#include "core/Local.h"
#include "core/ui/RotuloNegrito.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAtualizaCPF);

TfrmAtualizaCPF::TfrmAtualizaCPF(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtualizaCPF"));
    setWindowTitle(QStringLiteral("Atualização CPF"));
    // A title bar without a close button, in keeping with the rule that the dialog cannot be
    // dismissed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    lblPessoa = ui::RotuloNegrito(this);
    lblPessoa->setObjectName(QStringLiteral("lblPessoa"));
    v->addWidget(lblPessoa);
    auto *form = new QFormLayout;
    edtCPF = new QLineEdit(this);
    edtCPF->setObjectName(QStringLiteral("edtCPF"));
    // The mask puts dots and a dash into the text, so readers of the box pass it through
    // RetornaNumeros.
    edtCPF->setInputMask(QStringLiteral("999.999.999-99;_"));
    form->addRow(QStringLiteral("CPF"), edtCPF);
    v->addLayout(form);
    btnConfirma = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    v->addWidget(btnConfirma, 0, Qt::AlignRight);
    connect(btnConfirma, &QPushButton::clicked, this, &TfrmAtualizaCPF::btnConfirmaClick);
}

void TfrmAtualizaCPF::FormShow()
{
    TfrmSimples::FormShow();
    edtCPF->setFocus();
}

void TfrmAtualizaCPF::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // No way out but a successful update: Esc and Alt+F4 do nothing.
    if (Key == Qt::Key_F4 || Key == Qt::Key_Escape)
        Key = 0;
}

void TfrmAtualizaCPF::FormClose(TCloseAction &Action)
{
    // Vetoes every close request until a CPF has been written.
    if (!m_atualizado)
        Action = caNone;
}

void TfrmAtualizaCPF::btnConfirmaClick()
{
    TAtualizaCPF a(*Local);
    a.idPessoa = idPessoa;
    a.idContrato = idContrato;
    a.AtualizaFuncionario = AtualizaFuncionario;
    const QString cpf = util::RetornaNumeros(edtCPF->text());
    const TAtualizaCPF::Resposta r = a.Confirma(cpf);
    if (r.resultado != TAtualizaCPF::Resultado::Gravado) {
        Local->MSG_OK(r.mensagem, r.resultado == TAtualizaCPF::Resultado::Falhou);
        edtCPF->setFocus();
        return;
    }
    Local->MSG_OK(r.mensagem);
    // When the CPF belongs to the logged-in employee, the copy held in Local must follow the new
    // value.
    if (AtualizaFuncionario)
        Local->CPF = cpf;
    // Must be set before Fecha, or FormClose would still refuse to close.
    m_atualizado = true;
    Fecha(1);
}

QString TfrmAtualizaCPF::nmPessoa() const { return lblPessoa->text(); }

void TfrmAtualizaCPF::setNmPessoa(const QString &nome) { lblPessoa->setText(nome); }

QString TfrmAtualizaCPF::CPF() const { return util::RetornaNumeros(edtCPF->text()); }
