/*
 * Shows the persons who already match a name or CPF and returns what the user decides: take one of
 * them, go on registering, or cancel. VerificaPessoa drives it: it fills Regras, calls MontaQry
 * and opens the window only when rows were found. Each button passes the selected key to Regras,
 * and Responde turns the reply into a message or a close. Until a reply allows closing,
 * m_podeFechar holds the window open.
 */
#include "registries/pessoas/frmPessoaJaCadastrada.h"
#include "core/Local.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmPessoaJaCadastrada::TfrmPessoaJaCadastrada(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmPessoaJaCadastrada"));
    setWindowTitle(QStringLiteral("Pessoa já cadastrada"));
    // CustomizeWindowHint drops the default title bar buttons, leaving a title without a close
    // button, in line with FormClose.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    lblLinha1 = new QLabel(this);
    lblLinha2 = new QLabel(this);
    v->addWidget(lblLinha1);
    v->addWidget(lblLinha2);
    LSV = ui::ListaSomenteLeitura(this, "LSV",
                                  {QStringLiteral("Contrato"), QStringLiteral("Tipo Associado"), QStringLiteral("Nome"),
                                   QStringLiteral("CPF"), QStringLiteral("RG"), QStringLiteral("Nascimento"),
                                   QStringLiteral("Falecimento")});
    // One width for each of the seven headings; the loop bound must follow any change.
    const int larguras[] = {80, 85, 200, 90, 90, 70, 70};
    for (int i = 0; i < 7; ++i)
        LSV->setColumnWidth(i, larguras[i]);
    v->addWidget(LSV, 1);
    lblLinha3 = new QLabel(this);
    lblLinha4 = new QLabel(this);
    lblLinha3->setWordWrap(true);
    lblLinha4->setWordWrap(true);
    v->addWidget(lblLinha3);
    v->addWidget(lblLinha4);
    auto *b = new QHBoxLayout;
    btnUsar = new QPushButton(QStringLiteral("Usar pessoa da lista"), this);
    btnContinuar = new QPushButton(QStringLiteral("Continuar o cadastro"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    b->addStretch(1);
    b->addWidget(btnUsar);
    b->addWidget(btnContinuar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    resize(720, 420);
    connect(btnUsar, &QPushButton::clicked, this, &TfrmPessoaJaCadastrada::btnUsarClick);
    connect(btnContinuar, &QPushButton::clicked, this, &TfrmPessoaJaCadastrada::btnContinuarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmPessoaJaCadastrada::btnCancelarClick);
}

// Empty texts become a single space, and the helper below does the same for invalid dates.
static QString ouBranco(const QString &s) { return s.isEmpty() ? QStringLiteral(" ") : s; }
static QString dataOuBranco(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" "); }

// The search fields of Regras must be set before this call, since both the rows and the choice of
// texts depend on them.
int TfrmPessoaJaCadastrada::MontaQry()
{
    const int n = Regras.MontaQry();
    LSV->clear();
    for (const TPessoaListada &p : Regras.Lista) {
        auto *it = new QTreeWidgetItem(LSV, QStringList{ouBranco(p.cdContrato), ouBranco(p.Tipo), ouBranco(p.nmPessoa),
                                                        ouBranco(p.cdCPF), ouBranco(p.cdRG), dataOuBranco(p.dtNascimento),
                                                        dataOuBranco(p.dtFalecimento)});
        // The key travels with the row; idSelecionado reads it back from column 0.
        it->setData(0, Qt::UserRole, p.idPessoa);
    }
    // The first row becomes current, which gives idSelecionado an item to start from.
    if (LSV->topLevelItemCount() > 0)
        LSV->setCurrentItem(LSV->topLevelItem(0));
    if (Regras.ApresentacaoCPF()) {
        const QString d = Regras.cdCPF;
        // Eleven digits are punctuated, "12345678909" becoming "123.456.789-09"; any other length
        // is shown as it came.
        const QString cpf = d.size() == 11 ? QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2)) : d;
        lblLinha1->setText(QStringLiteral("Já existe alguém com o CPF nº ") + cpf + QStringLiteral(" cadastrada no banco."));
        lblLinha2->setText(QStringLiteral("A lista abaixo exibe os dados das pessoas cadastradas com este CPF:"));
        // preContrato changes only the explanation shown; the buttons are the same in both cases.
        if (Regras.preContrato) {
            lblLinha3->setText(QStringLiteral("Devido verificarmos que já existe um titular cadastrado para este CPF, existem duas "
                                              "possibilidades:\n1 - Trata-se de uma RENOVAÇÃO - Nesse caso, altere o campo Tipo "
                                              "de Venda para RENOVAÇÃO;"));
            lblLinha4->setText(QStringLiteral("2 - Trata-se de um NOVO CONTRATO para o mesmo Titular - Se for isto, prossiga o "
                                              "cadastro normalmente.\nEM CASO DE DÚVIDA CONSULTE O SEU GESTOR IMEDIATO."));
        } else {
            lblLinha3->setText(QStringLiteral("Para evitar cadastros repetidos, é necessário utilizar o cadastro existente."));
            lblLinha4->setText(QStringLiteral("Selecione a pessoa na lista acima e clique no botão 'Usar pessoa da lista'"));
        }
        // A CPF match leaves only using a listed person or cancelling.
        btnContinuar->setEnabled(false);
    } else {
        lblLinha1->setText(QStringLiteral("Provavelmente esta pessoa já esteja cadastrada no banco de dados."));
        lblLinha2->setText(QStringLiteral("Verifique na lista abaixo se alguém corresponde à pessoa que você está cadastrando:"));
        lblLinha3->setText(QStringLiteral("Se a pessoa que está sendo cadastrada corresponde a alguma da lista, selecione-a e "
                                          "clique no botão 'Usar pessoa da lista'"));
        lblLinha4->setText(QStringLiteral("Se a pessoa que está sendo cadastrada NÃO corresponde a alguma da lista, clique no "
                                          "botão 'Continuar o cadastro'"));
        // Enabled explicitly because an earlier run may have switched it off.
        btnContinuar->setEnabled(true);
    }
    return n;
}

// Qt can keep a current item that is no longer selected, so both are checked; 0 means nobody is
// chosen.
int TfrmPessoaJaCadastrada::idSelecionado() const
{
    QTreeWidgetItem *it = LSV->currentItem();
    return (it && it->isSelected()) ? it->data(0, Qt::UserRole).toInt() : 0;
}

// A reply with a message keeps the window open and returns focus to the list, even if it also asks
// to close. A reply with neither does nothing.
void TfrmPessoaJaCadastrada::Responde(const TPessoaJaCadastrada::Resposta &r)
{
    if (!r.mensagem.isEmpty()) {
        Local->MSG_OK(r.mensagem);
        LSV->setFocus();
        return;
    }
    if (r.fecha) {
        // Must come before Fecha, otherwise FormClose would still refuse the close.
        m_podeFechar = true;
        // VerificaPessoa accepts only 1 from exec; 2 counts as cancelled.
        Fecha(r.ok ? 1 : 2);
    }
}

void TfrmPessoaJaCadastrada::btnUsarClick() { Responde(Regras.UsarPessoaDaLista(idSelecionado())); }
void TfrmPessoaJaCadastrada::btnContinuarClick() { Responde(Regras.ContinuarCadastro(idSelecionado())); }
// Cancelling also passes the selection and goes through Responde, so Regras can answer with a
// message and keep the window open.
void TfrmPessoaJaCadastrada::btnCancelarClick() { Responde(Regras.Cancelar(idSelecionado())); }

void TfrmPessoaJaCadastrada::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // Escape takes the same route as the cancel button, under the same rules; zeroing Key marks it
    // as handled.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        btnCancelarClick();
    }
}

void TfrmPessoaJaCadastrada::FormClose(TCloseAction &Action)
{
    // Only the buttons close it (a holder in arrears must be chosen).
    if (!m_podeFechar)
        Action = caNone;
}

bool VerificaPessoa(const QString &nmPessoa, const QString &cdCPF, bool preContrato, int &idPessoa, bool PessoaFisica)
{
    // QPointer becomes null if the window is destroyed while exec runs, which is why frm is tested
    // again before the result is read.
    QPointer<TfrmPessoaJaCadastrada> frm = new TfrmPessoaJaCadastrada;
    frm->Regras.nmPessoa = nmPessoa;
    frm->Regras.cdCPF = cdCPF;
    frm->Regras.preContrato = preContrato;
    frm->Regras.flPessoaFisica = PessoaFisica;
    bool resultado = false;
    try {
        // With no match the window is never shown: idPessoa becomes 0 and the function returns
        // false.
        if (frm->MontaQry() == 0) {
            idPessoa = 0;
        } else if (frm->exec() == 1 && frm) {
            // Copied out while the window still exists, because Regras is destroyed with it.
            idPessoa = frm->Regras.idPessoaRetorno;
            resultado = true;
        }
    } catch (...) {
        // The window has no parent to delete it, so both this path and the normal one must do so.
        delete frm;
        throw;
    }
    delete frm;
    return resultado;
}
