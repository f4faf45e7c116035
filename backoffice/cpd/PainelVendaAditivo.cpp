/*
 * Shows one add-on request in a read-only panel: header labels, and four lists for its services,
 * covered dependants, individually billed clients and attached files. The constructor only builds
 * empty widgets; MontaSolicitacao then runs the services query, takes the header from its first
 * row and adds one list row per record. The three detail loaders each run a query of their own for
 * the same request id and only append rows, so MontaSolicitacao guards them with a flag. Each list
 * row carries a database key in the user data of column 0. File actions leave the panel as
 * signals.
 */
#include "backoffice/cpd/PainelVendaAditivo.h"

#include "backoffice/cpd/TextosVisores.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cpd {

namespace {

// The request's services with the contract, its holder and the requesting user.
const char *const kSqlServicosAditivo = R"(
select A.idCpdAditivo, C.cdContrato, F.nmFilial, FA.nmFilialAdministrativa, C.dtAdesao as AdesaoContrato, P.nmPessoa,
       U.nmUsuario, S.dtSolicitacao, SC.dsServico, A.dtAdesao, A.dtCarencia, PR.nmFuncionario as Funcionario,
       PP.nmFuncionario as FuncionarioNovo, A.dtAdesaoNova, A.dtCarenciaNova, SN.dsServico as ServicoNovo,
       PF.dtNascimento, PF.cdRG, formatarCPF(PF.cdCPF) as cdCPF, A.flInclusao, A.flAlteracao, A.flExclusao
  from cpdAditivo A
  left join dbFolha.folFuncionario PR on PR.idFuncionario = A.idFuncionario
  left join dbFolha.folFuncionario PP on PP.idFuncionario = A.idFuncionarioNovo
  left join cntServico SN on SN.idServico = A.idServicoNovo
  join cpdSolicitacao S on S.idSolicitacao = A.idSolicitacao
  join cntContrato C on C.idContrato = S.idContrato
  join tbgPessoa P on P.idPessoa = C.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa
  left join vwUsuario U on U.idUsuario = S.idUsuarioSolicita
  left join cntServico SC on SC.idServico = A.idServico
  left join tbgFilial F on F.idFilial = C.idFilial
  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
 where A.idSolicitacao = :s
 order by A.idCpdAditivo)";

// Ordering by key keeps the files in the same sequence from one load to the next.
const char *const kSqlAnexosAditivo = R"(
select A.* from cpdArquivoAditivo A where A.idSolicitacao = :s order by A.idArquivoAditivo)";

// The left join keeps a dependant that has no responsible person; the name is then Null and its
// cell stays blank. The id after the name settles the order of dependants with equal names.
const char *const kSqlCoberturaAditivo = R"(
select S.*, R.nmPessoa as nmResponsavel
  from cpdAditivoDependente S
  left join tbgPessoa R on R.idPessoa = S.idPessoaResponsavel
 where S.idSolicitacao = :s
 order by S.nmDependente, S.idCpdAditivoDependente)";

// The inner join on tbgPessoa drops a record whose person is not found, while a missing service or
// tbgPessoaFisica row only leaves blank cells. The aliases keep the person's CPF and birth date
// apart from any column of the same name that S.* brings along.
const char *const kSqlIndividualAditivo = R"(
select S.*, SS.dsServico, P.nmPessoa, P.cdFoneSMS, P.dsEmail, PF.cdCPF as cdCPFPessoa, PF.dtNascimento as dtNascimentoPessoa,
       PF.cdRG
  from cpdAditivoDependenteCobrancaIndividual S
  left join cntServico SS on SS.idServico = S.idServico
  join tbgPessoa P on P.idPessoa = S.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = S.idPessoa
 where S.idSolicitacao = :s
 order by P.nmPessoa, S.idPessoa)";

// Puts the caption at the given cell and an empty value label in the column to its right, so each
// pair takes two grid columns: callers pass 0, 2 or 4 and the values land in 1, 3 or 5. Both
// labels belong to pai; the value label is returned so that it can be filled later.
QLabel *rotuloAditivo(QGridLayout *g, int linha, int coluna, const QString &legenda, const char *nome, QWidget *pai)
{
    g->addWidget(new QLabel(legenda, pai), linha, coluna);
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    // Lets the user select and copy a value with the mouse while it stays uneditable.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(l, linha, coluna + 1);
    return l;
}

// A widget's font cannot be changed in place, so a copy is made bold and set back.
QLabel *cabecalhoAditivo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

bool flagAditivo(const db::Query &q, const char *c) { return q.fieldByName(QString::fromLatin1(c)).asBoolean(); }

// Entering a list with rows focuses and selects its first row.
class PrimeiraLinhaAditivo : public QObject {
public:
    using QObject::QObject;
    // Acts only while the list has no current row, so returning to a list keeps the row the user
    // had chosen. An empty list is left alone, because it has no item 0 to select.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto *l = qobject_cast<QTreeWidget *>(o); l && l->topLevelItemCount() > 0 && !l->currentItem()) {
                l->setCurrentItem(l->topLevelItem(0));
                // Current and selected are separate states in Qt; this makes sure the row is also
                // highlighted.
                l->topLevelItem(0)->setSelected(true);
            }
        // False lets the event go on to the list, which still does its own focus handling.
        return false;
    }
};

} // namespace

// Runs no query. The order of the captions given to each list must match the column indexes its
// loader writes to.
TPainelVendaAditivo::TPainelVendaAditivo(QWidget *parent) : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    v->addLayout(g);
    lblContrato = rotuloAditivo(g, 0, 0, QStringLiteral("Nº Contrato: "), "lblContrato", this);
    lblAdesao = rotuloAditivo(g, 0, 2, QStringLiteral("Data de Adesão:"), "lblAdesao", this);
    lblFilial = rotuloAditivo(g, 0, 4, QStringLiteral("Filial:"), "lblFilial", this);
    lblFilialAdm = rotuloAditivo(g, 1, 0, QStringLiteral("Filial Adm do Contrato:"), "lblFilialAdm", this);
    lblTaxa = rotuloAditivo(g, 1, 2, QStringLiteral("Possui Taxa:"), "lblTaxa", this);
    lblSolicitante = rotuloAditivo(g, 1, 4, QStringLiteral("Usuário Solicitante:"), "lblSolicitante", this);
    lblDtSolicitacao = rotuloAditivo(g, 2, 0, QStringLiteral("Data da Solicitação:"), "lblDtSolicitacao", this);
    lblTitular = rotuloAditivo(g, 2, 2, QStringLiteral("Nome do Títular:"), "lblTitular", this);
    lblnascimento = rotuloAditivo(g, 2, 4, QStringLiteral("Nascimento:"), "lblnascimento", this);
    lblRG = rotuloAditivo(g, 3, 0, QStringLiteral("RG:"), "lblRG", this);
    lblCpf = rotuloAditivo(g, 3, 2, QStringLiteral("CPF:"), "lblCpf", this);
    lblTipoSolicitacao = rotuloAditivo(g, 3, 4, QStringLiteral("Tipo de Solicitação:"), "lblTipoSolicitacao", this);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);

    // One filter serves the four lists because it holds no state; as a child of the panel it is
    // destroyed with it.
    auto *filtro = new PrimeiraLinhaAditivo(this);
    // Adds a bold heading and then the list. The stretch of 1 shares the spare height equally
    // among the lists, while the headings, the header grid and the button row take none.
    auto lista = [&](const QString &titulo, const char *nome, const QStringList &colunas) {
        v->addWidget(cabecalhoAditivo(titulo, this));
        QTreeWidget *l = ui::ListaSomenteLeitura(this, nome, colunas);
        l->installEventFilter(filtro);
        v->addWidget(l, 1);
        return l;
    };
    lvServicos = lista(QStringLiteral("Serviços:"), "lvServicos",
                       {QStringLiteral("Serviço"), QStringLiteral("Adesão"), QStringLiteral("Carência"), QStringLiteral("Funcionário"),
                        QStringLiteral("Novo Serviço"), QStringLiteral("Nova Adesão"), QStringLiteral("Nova Carência"),
                        QStringLiteral("Novo Funcionário")});
    // Eleven captions in the same order as the column names in MontaDependentesCobertura; the last
    // one, "Segurado", receives nmResponsavel.
    LSVBeneficiarioAditivo = lista(QStringLiteral("Dependentes da Cobertura"), "LSVBeneficiarioAditivo",
                                   {QStringLiteral("Dependente"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                    QStringLiteral("CPF"), QStringLiteral("Parentesco"), QStringLiteral("Cobertura"),
                                    QStringLiteral("Porcentagem"), QStringLiteral("Adesão"), QStringLiteral("Telefones"),
                                    QStringLiteral("SMS"), QStringLiteral("Segurado")});
    LVDependentesPlanoIndividual = lista(QStringLiteral("Clientes Coberto P/ Cobrança Individual"), "LVDependentesPlanoIndividual",
                                         {QStringLiteral("Nome"), QStringLiteral("Serviço"), QStringLiteral("Segurado"),
                                          QStringLiteral("CPF"), QStringLiteral("Nascimento"), QStringLiteral("Fone SMS"),
                                          QStringLiteral("E-mail"), QStringLiteral("RG")});
    lsvAnexos = lista(QStringLiteral("Anexos:"), "lsvAnexos",
                      {QStringLiteral("Arquivo"), QStringLiteral("Tamanho"), QStringLiteral("caminho")});
    // A stretched last section would take the remaining width whatever size is set for it, so
    // stretching is turned off before the path column is narrowed and hidden. The path stays in
    // the row as data.
    lsvAnexos->header()->setStretchLastSection(false);
    lsvAnexos->setColumnWidth(ColunaCaminho, 1);
    lsvAnexos->setColumnHidden(ColunaCaminho, true);
    // The signal hands over the row itself, which holds the file's key in its user data, its name
    // in column 0 and the stored path in the hidden column.
    connect(lsvAnexos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *it) { emit BaixarAnexo(it); });

    auto *botoes = new QHBoxLayout;
    btnAbrirVisualizador = new QPushButton(QStringLiteral("Abrir Visualizador de Arquivos"), this);
    btnAbrirVisualizador->setObjectName(QStringLiteral("btnAbrirVisualizador"));
    botoes->addStretch(1);
    botoes->addWidget(btnAbrirVisualizador);
    v->addLayout(botoes);
    connect(btnAbrirVisualizador, &QPushButton::clicked, this, [this] { emit AbrirVisualizador(); });
}

// Exclusion is tested first and wins when both flags are set: (true, true) gives "Exclusão de
// Taxa". With neither flag, (false, false), the row counts as an inclusion, so flInclusao is not
// needed here.
QString TPainelVendaAditivo::TipoSolicitacao(bool exclusao, bool alteracao)
{
    if (exclusao)
        return QStringLiteral("Exclusão de Taxa");
    if (alteracao)
        return QStringLiteral("Alteração de Taxa");
    return QStringLiteral("Inclusão de Taxa");
}

// The services list is cleared and refilled on each call, but the detail lists are loaded by the
// first call alone, so a panel is meant for one request. When the query returns no row, the header
// labels keep the text they had and the details are still loaded.
void TPainelVendaAditivo::MontaSolicitacao(int idSolicitacao)
{
    auto q = db::NovaQuery(QString::fromLatin1(kSqlServicosAditivo), nullptr, {{QStringLiteral("s"), idSolicitacao}});
    lvServicos->clear();
    // The query repeats the contract and holder columns on each service row, so the header is
    // filled from the first row only.
    bool primeira = true, inclusao = false;
    for (; !q->eof(); q->next()) {
        const db::Query &r = *q;
        if (primeira) {
            primeira = false;
            lblContrato->setText(visores::Texto(r, "cdContrato"));
            lblAdesao->setText(visores::Texto(r, "AdesaoContrato"));
            lblFilial->setText(visores::Texto(r, "nmFilial"));
            lblFilialAdm->setText(visores::Texto(r, "nmFilialAdministrativa"));
            lblTaxa->clear();
            lblSolicitante->setText(visores::Texto(r, "nmUsuario"));
            lblDtSolicitacao->setText(visores::Texto(r, "dtSolicitacao"));
            lblTitular->setText(visores::Texto(r, "nmPessoa"));
            lblnascimento->setText(visores::Texto(r, "dtNascimento"));
            lblRG->setText(visores::Texto(r, "cdRG"));
            lblCpf->setText(visores::Texto(r, "cdCPF"));
        }
        auto *it = new QTreeWidgetItem(lvServicos);
        it->setData(0, Qt::UserRole, r.fieldByName(QStringLiteral("idCpdAditivo")).asInteger());
        it->setText(0, visores::Texto(r, "dsServico"));
        it->setText(1, visores::Texto(r, "dtAdesao"));
        it->setText(2, visores::Texto(r, "dtCarencia"));
        it->setText(3, visores::Texto(r, "Funcionario"));
        // An included service has nothing to replace, so its four "new" cells stay blank; other
        // rows show the old and new values side by side.
        if (flagAditivo(r, "flInclusao")) {
            inclusao = true;
        } else {
            it->setText(4, visores::Texto(r, "ServicoNovo"));
            it->setText(5, visores::Texto(r, "dtAdesaoNova"));
            it->setText(6, visores::Texto(r, "dtCarenciaNova"));
            it->setText(7, visores::Texto(r, "FuncionarioNovo"));
        }
        // There is one label for the whole request and each row sets it, so the last row by
        // idCpdAditivo decides: an alteration followed by an exclusion leaves "Exclusão de Taxa".
        lblTipoSolicitacao->setText(TipoSolicitacao(flagAditivo(r, "flExclusao"), flagAditivo(r, "flAlteracao")));
    }
    // An inclusion has no new values: the list keeps only its first four columns.
    if (inclusao)
        lvServicos->setColumnCount(4);

    // The detail loaders do not clear their lists, so running them again would show each row
    // twice. The flag is set before they run, so a later call does not repeat them even if one of
    // them throws.
    if (m_detalhesMontados)
        return;
    m_detalhesMontados = true;
    MontaArquivosAnexos(idSolicitacao);
    MontaDependentesCobertura(idSolicitacao);
    MontaDependentesCoberturaPlanoIndividual(idSolicitacao);
}

// Appends to whatever the list already holds; a caller that wants a fresh list must clear it
// first.
void TPainelVendaAditivo::MontaArquivosAnexos(int idSolicitacao)
{
    auto q = db::NovaQuery(QString::fromLatin1(kSqlAnexosAditivo), nullptr, {{QStringLiteral("s"), idSolicitacao}});
    for (; !q->eof(); q->next()) {
        const db::Query &r = *q;
        auto *it = new QTreeWidgetItem(lsvAnexos);
        it->setData(0, Qt::UserRole, r.fieldByName(QStringLiteral("idArquivoAditivo")).asInteger());
        it->setText(0, visores::Texto(r, "nmArquivo"));
        it->setText(1, visores::Texto(r, "dsTamanho"));
        // Uses the named constant because the constructor hides this same column; the two must
        // stay in step.
        it->setText(ColunaCaminho, visores::Texto(r, "dsCaminho"));
    }
}

void TPainelVendaAditivo::MontaDependentesCobertura(int idSolicitacao)
{
    auto q = db::NovaQuery(QString::fromLatin1(kSqlCoberturaAditivo), nullptr, {{QStringLiteral("s"), idSolicitacao}});
    for (; !q->eof(); q->next()) {
        const db::Query &r = *q;
        auto *it = new QTreeWidgetItem(LSVBeneficiarioAditivo);
        it->setData(0, Qt::UserRole, r.fieldByName(QStringLiteral("idCpdAditivoDependente")).asInteger());
        // The counter moves on once per name below: nmDependente goes to column 0, vlPorcentagem
        // to 6 and nmResponsavel to 10. A name added in the middle shifts the rest, so the
        // constructor needs a caption at the same position.
        int c = 0;
        for (const char *coluna : {"nmDependente", "dtNascimento", "cdRG", "cdCPF", "dsParentesco", "nmCobertura",
                                   "vlPorcentagem", "dtAdesao", "cdTelefones", "cdTelefoneSMS", "nmResponsavel"})
            it->setText(c++, visores::Texto(r, coluna));
    }
}

void TPainelVendaAditivo::MontaDependentesCoberturaPlanoIndividual(int idSolicitacao)
{
    auto q = db::NovaQuery(QString::fromLatin1(kSqlIndividualAditivo), nullptr, {{QStringLiteral("s"), idSolicitacao}});
    for (; !q->eof(); q->next()) {
        const db::Query &r = *q;
        auto *it = new QTreeWidgetItem(LVDependentesPlanoIndividual);
        // The key here is the person's, not the billing record's: a person with two records in the
        // request gives two rows with the same key.
        it->setData(0, Qt::UserRole, r.fieldByName(QStringLiteral("idPessoa")).asInteger());
        it->setText(0, visores::Texto(r, "nmPessoa"));
        it->setText(1, visores::Texto(r, "dsServico"));
        // Written out as words, since a boolean passed through Texto would read "true" or "false".
        it->setText(2, flagAditivo(r, "flAsseguradoG36") ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        // Shown as stored: formatarCPF is applied in the services query to the holder's CPF, not
        // here.
        it->setText(3, visores::Texto(r, "cdCPFPessoa"));
        it->setText(4, visores::Texto(r, "dtNascimentoPessoa"));
        it->setText(5, visores::Texto(r, "cdFoneSMS"));
        it->setText(6, visores::Texto(r, "dsEmail"));
        it->setText(7, visores::Texto(r, "cdRG"));
    }
}

} // namespace cpd
