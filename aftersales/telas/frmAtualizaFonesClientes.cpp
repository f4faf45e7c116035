/*
 * Lets the operator pick a contract, type new SMS numbers for its persons and save them in one go.
 * The first show opens the contract picker; OutroContrato then fills the header labels and has
 * CarregaPessoas load m_pessoas and one list row per person. A double click writes only into the
 * list row, and btnAtualizarClick later compares the rows with m_pessoas and stores the
 * differences. List and m_pessoas are paired by position, so both must be refilled together and
 * keep the same order. Habilita opens the contract box, the list and the save button only while a
 * contract is loaded.
 */
#include "aftersales/telas/frmAtualizaFonesClientes.h"

#include "aftersales/telas/frmEditaFone.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

QV_REGISTRA_TELA(TfrmAtualizaFonesClientes);

namespace {
// Column positions, in the order of the header texts given to lsvPessoas. The last column is
// hidden and carries the plain digits that get saved, while cfNovoFone shows the same number
// formatted for reading.
enum ColunaFone { cfTipo, cfNome, cfFoneAtual, cfNovoFone, cfNovoDigitos };
}

TfrmAtualizaFonesClientes::TfrmAtualizaFonesClientes(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmAtualizaFonesClientes"), QStringLiteral("Atualização Contato SMS"),
                                   QSize(680, 420));
    gbContrato = new QGroupBox(QStringLiteral("Dados do Contrato"), this);
    gbContrato->setObjectName(QStringLiteral("gbContrato"));
    auto *gc = new QHBoxLayout(gbContrato);
    auto rotulo = [this, gc](const char *nome) {
        auto *l = new QLabel(gbContrato);
        l->setObjectName(QString::fromLatin1(nome));
        gc->addWidget(l);
        return l;
    };
    lblContrato = rotulo("lblContrato");
    lblAdesao = rotulo("lblAdesao");
    lblFilial = rotulo("lblFilial");
    lblTitular = rotulo("lblTitular");
    v->addWidget(gbContrato);

    gbPessoas = new QGroupBox(QStringLiteral("Duplo Clique Sobre A Pessoa que Deseja Alterar O Contato"), this);
    gbPessoas->setObjectName(QStringLiteral("gbPessoas"));
    auto *gp = new QVBoxLayout(gbPessoas);
    lsvPessoas = ui::ListaSomenteLeitura(gbPessoas, "lsvPessoas",
                                         {QStringLiteral("Tipo"), QStringLiteral("Nome"), QStringLiteral("Fone Atual"),
                                          QStringLiteral("Novo Fone"), QStringLiteral("Digitos")});
    lsvPessoas->setColumnHidden(cfNovoDigitos, true);
    gp->addWidget(lsvPessoas);
    v->addWidget(gbPessoas, 1);

    v->addLayout(LinhaDeFecho(this,
                              {{QStringLiteral("btnOutroContrato"), QStringLiteral("Outro Contrato"), 0, &btnOutroContrato,
                                [this] { ExecutaAcao([this] { OutroContrato(); }); }},
                               {QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"), 0, &btnAtualizar,
                                [this] { ExecutaAcao([this] { btnAtualizarClick(); }); }}},
                              true));

    // Default picker. It is looked up at each call of OutroContrato, so DefineSeletor can still
    // replace it after construction, as long as that happens before the first show.
    m_seletor = [](QWidget *origem) { return contrato::EscolheContrato(origem); };
    connect(lsvPessoas, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *it) { ExecutaAcao([this, it] { lsvPessoasDblClick(it); }); });
    // No contract yet, so the boxes and the save button start disabled. "Outro Contrato" is left
    // out of Habilita because it is the way to get from this state to a loaded contract.
    Habilita(false);
    lblContrato->setText(QStringLiteral("Contrato: "));
    lblAdesao->setText(QStringLiteral("Adesão: "));
    lblFilial->setText(QStringLiteral("Filial: "));
    lblTitular->setText(QStringLiteral("Titular: "));
}

TfrmAtualizaFonesClientes::~TfrmAtualizaFonesClientes() = default;

void TfrmAtualizaFonesClientes::FormShow()
{
    TfrmSimples::FormShow();
    // The picker opens by itself on the first show only. OutroContrato sets the same flag, so an
    // opener that calls it before showing the window does not get a second picker.
    if (!m_escolhido) {
        m_escolhido = true;
        ExecutaAcao([this] { OutroContrato(); });
    }
}

void TfrmAtualizaFonesClientes::Habilita(bool sim)
{
    gbContrato->setEnabled(sim);
    gbPessoas->setEnabled(sim);
    btnAtualizar->setEnabled(sim);
}

void TfrmAtualizaFonesClientes::OutroContrato()
{
    m_escolhido = true;
    const QVariantMap r = m_seletor ? m_seletor(this) : QVariantMap();
    // A cancelled picker and a row without a positive idContrato (a missing column reads as 0)
    // both end here. The screen goes back to its initial empty state, even when another contract
    // was loaded before, and numbers typed but not saved are dropped.
    if (r.isEmpty() || r.value(QStringLiteral("idContrato")).toInt() <= 0) {
        idContrato = 0;
        lblContrato->setText(QStringLiteral("Contrato: "));
        lblAdesao->setText(QStringLiteral("Adesão: "));
        lblFilial->setText(QStringLiteral("Filial: "));
        lblTitular->setText(QStringLiteral("Titular: "));
        lsvPessoas->clear();
        m_pessoas.clear();
        Habilita(false);
        return;
    }
    idContrato = r.value(QStringLiteral("idContrato")).toInt();
    lblContrato->setText(QStringLiteral("Contrato: ") + r.value(QStringLiteral("cdContrato")).toString().trimmed());
    lblAdesao->setText(QStringLiteral("Adesão: ") + r.value(QStringLiteral("dtNovaAdesao")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblFilial->setText(QStringLiteral("Filial: ") + r.value(QStringLiteral("nmFilial")).toString().trimmed());
    lblTitular->setText(QStringLiteral("Titular: ") + r.value(QStringLiteral("Titular")).toString().trimmed());
    CarregaPessoas();
    Habilita(true);
}

void TfrmAtualizaFonesClientes::CarregaPessoas()
{
    m_pessoas = aftersales::PessoasDoContrato(idContrato);
    lsvPessoas->clear();
    // One row per entry, in list order: row i must stay the person m_pessoas[i], because saving
    // finds the person by the row index.
    for (const auto &p : m_pessoas) {
        auto *it = new QTreeWidgetItem(lsvPessoas);
        it->setData(cfTipo, Qt::UserRole, p.idPessoa);
        it->setText(cfTipo, p.Tipo);
        it->setText(cfNome, p.nmPessoa);
        it->setText(cfFoneAtual, p.Fone);
    }
}

void TfrmAtualizaFonesClientes::lsvPessoasDblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    auto dlg = std::make_unique<TfrmEditaFone>(this);
    // The unique_ptr owns the dialog and its digits are read after exec returns; deletion on close
    // would leave a dangling pointer here and a second delete at the end of the scope.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    if (dlg->exec() != mrOk)
        return;
    const QString d = dlg->Digitos();
    item->setText(cfNovoFone, aftersales::FormataCelular(d));
    // The digits stay unformatted for the comparison and the save. Nothing reaches the database
    // until "Atualizar".
    item->setText(cfNovoDigitos, d);
}

void TfrmAtualizaFonesClientes::btnAtualizarClick()
{
    int atualizados = 0;
    for (int i = 0; i < lsvPessoas->topLevelItemCount() && i < m_pessoas.size(); ++i) {
        QTreeWidgetItem *it = lsvPessoas->topLevelItem(i);
        const QString novo = it->text(cfNovoDigitos).trimmed();
        // An empty hidden column means the person was not edited; a number equal to the stored SMS
        // number is skipped below. With three rows, one untouched, one retyped unchanged and one
        // new, only the third is saved and atualizados ends at 1.
        if (novo.isEmpty())
            continue;
        const aftersales::PessoaFone &p = m_pessoas[i];
        if (p.cdFoneSMS.trimmed() == novo)
            continue;
        // Each person has its own try, so a failed number is reported by name and the loop goes on
        // with the next one.
        try {
            aftersales::GravaNovoFone(*Local, idContrato, p, novo);
            ++atualizados;
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Erro ao Alterar O telefone de ") + p.nmPessoa + QLatin1Char('\n') +
                              QString::fromUtf8(e.what()),
                          true);
        }
    }
    if (atualizados == 0) {
        Local->MSG_OK(QStringLiteral("Não Foram Encontradas Informações a Serem Alteradas!"));
        return;
    }
    Local->MSG_OK(QStringLiteral("Dados Alterado Com Sucesso!"));
    // Reloading shows the stored numbers and empties the typed columns. The list is then disabled,
    // so further changes start with choosing a contract again.
    CarregaPessoas();
    Habilita(false);
}
