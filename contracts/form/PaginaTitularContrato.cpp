/*
 * Shows the holder of a contract, with one tab for a natural person and one for a company, above
 * two lists of contacts and addresses. EscolhePessoa only returns the chosen id; the caller has to
 * load the fields afterwards. The document checks read whatever text the fields hold, so they must
 * run after that loading. MostraEnriquecimento stores a record id in each row of the lists, and
 * removal with the Delete key depends on it.
 */
#include "contracts/form/PaginaTitularContrato.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/contrato/ComandosContrato.h"
#include "contracts/contrato/ListasContrato.h"
#include "contracts/contrato/TitularContrato.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "registries/pessoas/frmCadPessoaFisica.h"
#include "registries/pessoas/frmCadPessoaJuridica.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TPaginaTitularContrato::TPaginaTitularContrato(QWidget *parent) : QWidget(parent)
{
    QWidget *w = this;
    setObjectName(QStringLiteral("TbsDadosPessoais"));
    auto *v = new QVBoxLayout(w);
    PgcPessoa = new QTabWidget(w);
    PgcPessoa->setObjectName(QStringLiteral("PgcPessoa"));
    v->addWidget(PgcPessoa);
    // A holder page: the name with its picker button, then read-only fields.
    auto pagina = [this](QWidget *&pag, QLineEdit *&nome, QPushButton *&botao, const char *nomeEdt, const char *nomeBtn) {
        // The widgets are stored through the reference parameters, so one lambda fills the members
        // of both tabs. The form layout is returned so that the remaining fields can be added
        // below the name.
        pag = new QWidget(PgcPessoa);
        auto *f = new QFormLayout(pag);
        auto *h = new QHBoxLayout;
        nome = new QLineEdit(pag);
        nome->setObjectName(QString::fromLatin1(nomeEdt));
        botao = new QPushButton(QStringLiteral("..."), pag);
        botao->setObjectName(QString::fromLatin1(nomeBtn));
        h->addWidget(nome, 1);
        h->addWidget(botao);
        f->addRow(QStringLiteral("Nome"), h);
        return f;
    };
    auto ro = [](QWidget *pag, QFormLayout *f, QLineEdit *&e, const char *n, const QString &r) {
        e = new QLineEdit(pag);
        e->setObjectName(QString::fromLatin1(n));
        f->addRow(r, e);
    };
    QFormLayout *f = pagina(tbsPessoaFisica, EdtPessoaFisica, btnPessoaFisica, "EdtPessoaFisica", "btnPessoaFisica");
    // The table holds the addresses of the member pointers because the fields do not exist yet: ro
    // creates each one and stores it there. The order of the entries is the order of the rows.
    const struct { QLineEdit **e; const char *nome; const char *rotulo; } fisica[] = {
        {&EdtCPF, "EdtCPF", "CPF"}, {&EdtRG, "EdtRG", "RG"}, {&EdtNascimento, "EdtNascimento", "Nascimento"},
        {&EdtFalecimento, "EdtFalecimento", "Falecimento"}, {&EdtSexo, "EdtSexo", "Sexo"},
        {&EdtEstadoCivil, "EdtEstadoCivil", "Estado Civil"}, {&EdtApelido, "EdtApelido", "Apelido"},
        {&EdtNaturalidade, "EdtNaturalidade", "Naturalidade"}, {&EdtEstadoNaturalidade, "EdtEstadoNaturalidade", "Estado"},
        {&EdtTelefones, "EdtTelefones", "Telefones"}, {&EdtFoneSMS, "EdtFoneSMS", "Celular SMS"},
        {&EdtReligiao, "EdtReligiao", "Religião"},
        {&EdtProfissao, "EdtProfissao", "Profissão"}, {&EdtEmail, "EdtEmail", "E-mail"}};
    for (const auto &c : fisica)
        ro(tbsPessoaFisica, f, *c.e, c.nome, QString::fromUtf8(c.rotulo));
    // Has to follow the loop that creates the field. With this mask an unfilled field still
    // returns its separators, "()-", so isEmpty() does not tell whether a number was typed.
    EdtFoneSMS->setInputMask(QStringLiteral("(99)99999-9999;_"));
    PgcPessoa->addTab(tbsPessoaFisica, QStringLiteral("Pessoa &Física"));

    QFormLayout *fj = pagina(tbsPessoaJuridica, EdtPessoaJuridica, btnPessoaJuridica, "EdtPessoaJuridica", "btnPessoaJuridica");
    const struct { QLineEdit **e; const char *nome; const char *rotulo; } juridica[] = {
        {&EdtCNPJ, "EdtCNPJ", "CNPJ"}, {&EdtRazaoSocial, "EdtRazaoSocial", "Razão Social"},
        {&EdtTelefonesPJ, "EdtTelefonesPJ", "Telefones"}, {&EdtEmailPJ, "EdtEmailPJ", "E-mail"}};
    for (const auto &c : juridica)
        ro(tbsPessoaJuridica, fj, *c.e, c.nome, QString::fromUtf8(c.rotulo));
    PgcPessoa->addTab(tbsPessoaJuridica, QStringLiteral("Pessoa &Jurídica"));

    LSVContatos = new QTreeWidget(w);
    LSVContatos->setObjectName(QStringLiteral("LSVContatos"));
    LSVContatos->setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Ordem"), QStringLiteral("Contato")});
    LSVContatos->setRootIsDecorated(false);
    LSVEnderecos = new QTreeWidget(w);
    LSVEnderecos->setObjectName(QStringLiteral("LSVEnderecos"));
    LSVEnderecos->setHeaderLabels({QStringLiteral("Logradouro"), QStringLiteral("Nº"), QStringLiteral("Bairro"),
                                   QStringLiteral("Cidade"), QStringLiteral("UF"), QStringLiteral("Complemento"),
                                   QStringLiteral("CEP")});
    LSVEnderecos->setRootIsDecorated(false);
    v->addWidget(new QLabel(QStringLiteral("Contatos"), w));
    v->addWidget(LSVContatos);
    v->addWidget(new QLabel(QStringLiteral("Endereços"), w));
    v->addWidget(LSVEnderecos);
    // The lists have no key handling of their own here; the filter lets this page see the Delete
    // key pressed on them.
    LSVContatos->installEventFilter(this);
    LSVEnderecos->installEventFilter(this);
}

// The answer follows the tab in front, not the holder that was loaded, so it changes when the
// other tab is shown.
bool TPaginaTitularContrato::PessoaJuridica() const
{
    return PgcPessoa->currentWidget() == tbsPessoaJuridica;
}

QString TPaginaTitularContrato::Documento(bool pessoaFisica) const
{
    return (pessoaFisica ? EdtCPF : EdtCNPJ)->text();
}

// Returns 0 whenever there is no usable choice: the form was not confirmed, it left no id, or the
// person was refused. The caller can therefore keep its present holder on 0.
int TPaginaTitularContrato::EscolhePessoa(bool juridica, int idPessoa, bool inclusao, bool consulta, int idFilial)
{
    QWidget *f = nullptr;
    if (juridica) {
        auto *pj = new TfrmCadPessoaJuridica();
        // For a new contract the company form opens without an id to locate; otherwise it opens on
        // the current holder.
        if (!inclusao)
            pj->ChaveID = idPessoa, pj->LocalizaID = true;
        f = pj;
    } else {
        auto *pf = new TfrmCadPessoaFisica();
        // Only a new contract that has no person yet opens the form for inclusion, and the branch
        // then decides IncluiTitular. With inclusao true and idPessoa 57 the form locates person
        // 57 instead.
        if (inclusao && idPessoa == 0)
            pf->Inclui = true, pf->IncluiTitular = contrato::FilialIncluiTitular(idFilial);
        else
            pf->ChaveID = idPessoa, pf->LocalizaID = true;
        f = pf;
    }
    const QPoint p = window()->mapToGlobal(QPoint(25, 25));
    // The form hands its choice back through this shared value. It is cleared first so that an id
    // left by an earlier dialog cannot be taken as the answer; if the form sets nothing, toInt()
    // gives 0.
    Local->Coringa.clear();
    if (Local->MostraFormSP(f, true, consulta, p.x(), p.y()) != 1)
        return 0;
    const int escolhido = Local->Coringa.toInt();
    if (escolhido <= 0)
        return 0;
    // Only natural persons are tested for death, and a refusal looks like a cancelled choice to
    // the caller.
    if (!juridica && contrato::PessoaFalecida(escolhido)) {
        Local->MSG_OK(QStringLiteral("Pessoa escolhida é falecida. Não é possível alterar."), true);
        return 0;
    }
    return escolhido;
}

// Only the document of the tab in front is passed and the other is left empty. The result is a
// notice: nothing is returned, so the choice of holder stands.
void TPaginaTitularContrato::VerificaDocumentoEmOutrosContratos()
{
    const bool pj = PessoaJuridica();
    const QString texto = contrato::ContratosDoDocumento(pj ? QString() : EdtCPF->text(), pj ? EdtCNPJ->text() : QString());
    if (!texto.isEmpty())
        Local->MSG_OK(texto);
}

// Unlike VerificaDocumentoEmOutrosContratos, the kind of person comes from the caller and not from
// the tab. An empty message means that the document passed; otherwise the message is shown and
// false lets the caller stop.
bool TPaginaTitularContrato::VerificaCPF_CNPJ(bool pessoaFisica)
{
    const QString msg = contrato::VerificaCPF_CNPJ(pessoaFisica, EdtCPF->text(), EdtCNPJ->text());
    if (msg.isEmpty())
        return true;
    Local->MSG_OK(msg);
    return false;
}

// Each entry keeps its record id.
void TPaginaTitularContrato::MostraEnriquecimento(int idPessoa)
{
    // Both lists are read before either tree is cleared, so a read that throws leaves the rows on
    // the screen as they were. The record id goes into the user data of column 0, where
    // removeEnriquecimento looks for it.
    const struct { QTreeWidget *lista; QList<contrato::ItemEnriquecimento> itens; } listas[] = {
        {LSVContatos, contrato::ContatosEnriquecidos(idPessoa)}, {LSVEnderecos, contrato::EnderecosEnriquecidos(idPessoa)}};
    for (const auto &l : listas) {
        l.lista->clear();
        for (const contrato::ItemEnriquecimento &i : l.itens)
            (new QTreeWidgetItem(l.lista, i.colunas))->setData(0, Qt::UserRole, i.idRegistro);
    }
}

// The event type is tested before the cast, which is valid only for key events. Delete is consumed
// even when the removal is refused or cancelled.
bool TPaginaTitularContrato::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == LSVContatos || watched == LSVEnderecos) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        removeEnriquecimento(static_cast<QTreeWidget *>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TPaginaTitularContrato::removeEnriquecimento(QTreeWidget *lista)
{
    // The list that received the key decides both which permission is required and which kind of
    // record is removed.
    const bool contatos = lista == LSVContatos;
    QTreeWidgetItem *item = lista->currentItem();
    // A tree can have a current item that is not selected, so both are tested; otherwise Delete
    // could remove a row that is not highlighted.
    if (!item || !item->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione o Item que Deseja remover"));
        return;
    }
    if (!Local->TemPermissao(contatos ? op::RemoverContatoTitular : op::RemoverEnderecoTitular, false)) {
        Local->MSG_OK(QStringLiteral("Sem Permissão Para Remover um Contato dessa Lista!"));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja mesmo Remover o Item Selecionado?")) != mrYes)
        return;
    // The stored record is removed before the row. If that throws, the user is told and the row
    // stays, so the list still matches the data.
    try {
        contrato::RemoveEnriquecimento(contatos, item->data(0, Qt::UserRole).toInt());
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao Remover o Item"), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Registro Removido com Sucesso!"));
    // Deleting the item also takes it out of its tree. The pointer is held while the question and
    // the messages are open, so the list must not be refilled during that time.
    delete item;
}
