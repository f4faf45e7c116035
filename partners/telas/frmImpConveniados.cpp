#include "partners/telas/frmImpConveniados.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "partners/convenios/RelatoriosConveniados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace conveniados;

QV_REGISTRA_TELA(TfrmImpListaServicos);
QV_REGISTRA_TELA(TfrmRelConveniadosClassificacao);
QV_REGISTRA_TELA(TfrmImpAtendimentos);
QV_REGISTRA_TELA(TfrmImpAtendimentoConveniadosLogin);
QV_REGISTRA_TELA(TfrmImpGuiasGeradas);
QV_REGISTRA_TELA(TfrmImpListaVisitaConveniados);
QV_REGISTRA_TELA(TfrmImpConveniadosCadastrado);
QV_REGISTRA_TELA(TfrmImpListaDeProfissionais);

namespace {

const QString kCidades = QStringLiteral(
    "select C.idCidade, rtrim(C.nmCidade) || ' - ' || coalesce(E.sgEstado, '') as nmCidade"
    "  from tbgCidade C left join tbgEstado E on E.idEstado = C.idEstado order by C.nmCidade, E.sgEstado");
const QString kConveniados = QStringLiteral("select idConveniado, nmConveniado from conConveniado order by nmConveniado");

QList<int> marcados(const QListWidget *clb)
{
    QList<int> l;
    for (int i = 0; i < clb->count(); ++i)
        if (clb->item(i)->checkState() == Qt::Checked)
            l << clb->item(i)->data(Qt::UserRole).toInt();
    return l;
}

} // namespace

// ---------------------------------------------------------------- services offered

TfrmImpListaServicos::TfrmImpListaServicos(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Imprimir Lista de Serviços"), parent)
{
    setObjectName(QStringLiteral("frmImpListaServicos"));
    cbbCidade = NovaLista("cbbCidade", QStringLiteral("Cidade:"));
    cbbBairro = NovaLista("cbbBairro", QStringLiteral("Bairro:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    clbServicos = NovaCheckListComMarca("clbServicos", QStringLiteral("Serviços:"), "chkTodos", &chkTodos,
                                        QStringLiteral("Marca/desmarca todos"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    connect(cbbCidade, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            Preenche(cbbBairro, QStringLiteral("select idBairro, nmBairro from tbgBairro where idCidade = :c order by nmBairro"),
                     QStringLiteral("idBairro"), QStringLiteral("nmBairro"), QStringLiteral("-- TODOS OS BAIRROS--"),
                     {{QStringLiteral("c"), ui::CbbChaveEscolhida(cbbCidade)}});
        });
    });
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] { PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cbbRegional), 0); });
    });
}

void TfrmImpListaServicos::FormShow()
{
    TfrmImpContratoPai::FormShow();
    Preenche(cbbCidade, kCidades, QStringLiteral("idCidade"), QStringLiteral("nmCidade"), QStringLiteral("-- TODAS AS CIDADES --"));
    Preenche(cbbBairro, QStringLiteral("select idBairro, nmBairro from tbgBairro where false"), QStringLiteral("idBairro"),
             QStringLiteral("nmBairro"), QStringLiteral("-- TODOS OS BAIRROS--"));
    PreencheRegionaisVisiveis(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), 0, 0);
    PreencheClb(clbServicos, QStringLiteral("select idServico, nmServico from conServico order by nmServico"),
                QStringLiteral("idServico"), QStringLiteral("nmServico"));
}

void TfrmImpListaServicos::btnVisualizarClick()
{
    FiltroListaServicos f;
    f.idCidade = ui::CbbChaveEscolhida(cbbCidade);
    f.idBairro = ui::CbbChaveEscolhida(cbbBairro);
    f.idRegional = ui::CbbChaveEscolhida(cbbRegional);
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    f.servicos = marcados(clbServicos);
    f.idUsuarioLogado = Local->idUsuario;
    db::Query lista, resumo;
    {
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        AbreListaServicos(lista, f);
        AbreResumoServicos(resumo, f);
    }
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("ListaServicosConvenio"), QStringLiteral("frxDBDataset1"), lista))
        return;
    r.setDataset(QStringLiteral("Resumo"), &resumo);
    Mostra(r);
}

// ---------------------------------------------------------------- classification

TfrmRelConveniadosClassificacao::TfrmRelConveniadosClassificacao(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Classificação Conveniados"), parent)
{
    setObjectName(QStringLiteral("frmRelConveniadosClassificacao"));
    clbClassificacao = NovaCheckListComMarca("clbClassificacao", QStringLiteral("Classificações no Relatório:"), "chkTodos",
                                             &chkTodos, QStringLiteral("Seleciona todas/nenhuma"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmRelConveniadosClassificacao::FormShow()
{
    TfrmImpContratoPai::FormShow();
    clbClassificacao->clear();
    const QStringList nomes{QStringLiteral("Sem Estrelas"), QStringLiteral("1 Estrela"), QStringLiteral("2 Estrelas"),
                            QStringLiteral("3 Estrelas"), QStringLiteral("4 Estrelas"), QStringLiteral("5 Estrelas")};
    for (int i = 0; i < nomes.size(); ++i) {
        auto *it = new QListWidgetItem(nomes.at(i), clbClassificacao);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        it->setData(Qt::UserRole, i);
    }
}

void TfrmRelConveniadosClassificacao::btnVisualizarClick()
{
    const QList<int> classes = marcados(clbClassificacao);
    if (classes.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve escolher pelo menos uma classificação."), true);
        clbClassificacao->setFocus();
        return;
    }
    db::Query q;
    {
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        AbreClassificacao(q, classes, Local->idUsuario);
    }
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("ConveniadosClassificacao"), QStringLiteral("RelatorioClassificacao"), q))
        return;
    Mostra(r);
}

// ---------------------------------------------------------------- period reports

TfrmImpPeriodoConveniados::TfrmImpPeriodoConveniados(const QString &titulo, QWidget *parent) : TfrmImpContratoPai(titulo, parent) {}

void TfrmImpPeriodoConveniados::PreencheListas()
{
    if (cbbCidade)
        Preenche(cbbCidade, kCidades, QStringLiteral("idCidade"), QStringLiteral("nmCidade"), QStringLiteral("-- TODAS AS CIDADES --"));
    if (cbbFilial)
        PreencheFiliaisVisiveis(cbbFilial, cbbFilial->property("todos").toString(), 0, 0);
    if (cbbConveniado)
        Preenche(cbbConveniado, kConveniados, QStringLiteral("idConveniado"), QStringLiteral("nmConveniado"),
                 QStringLiteral("-- TODOS OS CONVENIADOS--"));
    if (cbbUsuario)
        Preenche(cbbUsuario, QStringLiteral("select idUsuario, Usuario from vwUsuario where dtInativo is null order by Usuario"),
                 QStringLiteral("idUsuario"), QStringLiteral("Usuario"), cbbUsuario->property("todos").toString());
    edtDe->setText(Hoje());
    edtAte->setText(Hoje());
}

bool TfrmImpPeriodoConveniados::LeFiltro(FiltroPeriodo &f)
{
    if (!Data(edtDe, QStringLiteral("ATENÇÃO! A data Inicial é inválida!"), f.de)
        || !Data(edtAte, QStringLiteral("ATENÇÃO! A data Final é inválida!"), f.ate))
        return false;
    f.idCidade = cbbCidade ? ui::CbbChaveEscolhida(cbbCidade) : 0;
    f.idFilial = cbbFilial ? ui::CbbChaveEscolhida(cbbFilial) : 0;
    f.idConveniado = cbbConveniado ? ui::CbbChaveEscolhida(cbbConveniado) : 0;
    f.idUsuario = cbbUsuario ? ui::CbbChaveEscolhida(cbbUsuario) : 0;
    f.idUsuarioLogado = Local->idUsuario;
    return true;
}

QString TfrmImpPeriodoConveniados::Periodo(const QString &prefixo) const
{
    return prefixo + edtDe->text() + QStringLiteral(" Até ") + edtAte->text();
}

TfrmImpAtendimentos::TfrmImpAtendimentos(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Atendimentos dos Conveniados"), parent)
{
    setObjectName(QStringLiteral("frmImpAtendimentos"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbFilial->setProperty("todos", QStringLiteral("--TODAS AS FILIAIS--"));
    cbbConveniado = NovaLista("cbbConveniado", QStringLiteral("Conveniado"));
    edtDe = NovaData("edtDe", QStringLiteral("De:"));
    edtAte = NovaData("edtAte", QStringLiteral("Até:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpAtendimentos::FormShow()
{
    TfrmImpPeriodoConveniados::FormShow();
    PreencheListas();
}

void TfrmImpAtendimentos::btnVisualizarClick()
{
    FiltroPeriodo f;
    if (!LeFiltro(f))
        return;
    db::Query q;
    {
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        AbreAtendimentos(q, f);
    }
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("AtendimentosRealizados"), QStringLiteral("Atendimentos"), q))
        return;
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Conveniado"), QStringLiteral("Conveniado: ") + cbbConveniado->currentText());
    r.setVariable(QStringLiteral("Periodo"), Periodo(QStringLiteral("Período De: ")));
    Mostra(r);
}

TfrmImpAtendimentoConveniadosLogin::TfrmImpAtendimentoConveniadosLogin(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Atendimento Conveniados Por Login"), parent)
{
    setObjectName(QStringLiteral("frmImpAtendimentoConveniadosLogin"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbFilial->setProperty("todos", QStringLiteral("--TODAS AS FILIAIS--"));
    cbbConveniado = NovaLista("cbbConveniado", QStringLiteral("Conveniado"));
    edtDe = NovaData("edtDe", QStringLiteral("De:"));
    edtAte = NovaData("edtAte", QStringLiteral("Até:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpAtendimentoConveniadosLogin::FormShow()
{
    TfrmImpPeriodoConveniados::FormShow();
    PreencheListas();
}

void TfrmImpAtendimentoConveniadosLogin::btnVisualizarClick()
{
    FiltroPeriodo f;
    if (!LeFiltro(f))
        return;
    db::Query analitico, resumo;
    {
        Carregando c(QStringLiteral("Gerando Visualização...\nAguarde..."));
        AbreAtendimentosLoginAnalitico(analitico, f);
        AbreAtendimentosLoginResumo(resumo, f);
    }
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("AtendimentosRealizadosLogin"), QStringLiteral("Analitico"), analitico))
        return;
    r.setDataset(QStringLiteral("Resumo"), &resumo);
    Mostra(r);
}

TfrmImpGuiasGeradas::TfrmImpGuiasGeradas(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Impressão de Guias Geradas"), parent)
{
    setObjectName(QStringLiteral("frmImpGuiasGeradas"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbFilial->setProperty("todos", QStringLiteral("--TODAS AS FILIAIS--"));
    cbbConveniado = NovaLista("cbbConveniado", QStringLiteral("Conveniado"));
    edtDe = NovaData("edtDe", QStringLiteral("De:"));
    edtAte = NovaData("edtAte", QStringLiteral("Até:"));
    btnAnalitico = NovoBotao("btnAnalitico", QStringLiteral("Rel. Analítico"), [this] { btnAnaliticoClick(); });
    btnSintetico = NovoBotao("btnSintetico", QStringLiteral("Rel. Sintético"), [this] { btnSinteticoClick(); });
}

void TfrmImpGuiasGeradas::FormShow()
{
    TfrmImpPeriodoConveniados::FormShow();
    PreencheListas();
}

void TfrmImpGuiasGeradas::btnAnaliticoClick()
{
    FiltroPeriodo f;
    if (!LeFiltro(f))
        return;
    db::Query q;
    AbreGuiasAnalitico(q, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("GuiasGeradasAnalitico"), QStringLiteral("Analitico"), q))
        return;
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Conveniado"), QStringLiteral("Conveniado: ") + cbbConveniado->currentText());
    r.setVariable(QStringLiteral("Periodo"), Periodo(QStringLiteral("Período De: ")));
    Mostra(r);
}

void TfrmImpGuiasGeradas::btnSinteticoClick()
{
    FiltroPeriodo f;
    if (!LeFiltro(f))
        return;
    db::Query q;
    AbreGuiasSintetico(q, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("GuiasGeradasSintetico"), QStringLiteral("Sintetico"), q))
        return;
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Conveniado"), QStringLiteral("Conveniado: ") + cbbConveniado->currentText());
    r.setVariable(QStringLiteral("Periodo"), Periodo(QStringLiteral("Período De: ")));
    Mostra(r);
}

TfrmImpListaVisitaConveniados::TfrmImpListaVisitaConveniados(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Impressão da lista de Visita"), parent)
{
    setObjectName(QStringLiteral("frmImpListaVisitaConveniados"));
    cbbCidade = NovaLista("cbbCidade", QStringLiteral("Cidade:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    cbbFilial->setProperty("todos", QStringLiteral("-- TODAS AS FILIAIS --"));
    cbbUsuario = NovaLista("cbbUsuario", QStringLiteral("Usuário Visita:"));
    cbbUsuario->setProperty("todos", QStringLiteral("-- TODOS OS USUÁRIOS --"));
    edtDe = NovaData("edtDe", QStringLiteral("Visitas De"));
    edtAte = NovaData("edtAte", QStringLiteral("Até:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpListaVisitaConveniados::FormShow()
{
    TfrmImpPeriodoConveniados::FormShow();
    PreencheListas();
}

void TfrmImpListaVisitaConveniados::btnVisualizarClick()
{
    FiltroPeriodo f;
    if (!LeFiltro(f))
        return;
    db::Query q;
    AbreVisitas(q, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("HistoricoVisitaConveniado"), QStringLiteral("Relatorio"), q))
        return;
    r.setVariable(QStringLiteral("Cidade"), QStringLiteral("Cidade: ") + cbbCidade->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Agente"), QStringLiteral("Agente: ") + cbbUsuario->currentText());
    r.setVariable(QStringLiteral("Periodo"), Periodo(QStringLiteral("Vistas De: ")));
    Mostra(r);
}

TfrmImpConveniadosCadastrado::TfrmImpConveniadosCadastrado(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Lista de Conveniados Cadastros"), parent)
{
    setObjectName(QStringLiteral("frmImpConveniadosCadastrado"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbFilial->setProperty("todos", QStringLiteral("--TODAS AS FILIAIS--"));
    cbbUsuario = NovaLista("cbbUsuario", QStringLiteral("Usuário"));
    cbbUsuario->setProperty("todos", QStringLiteral("-- TODOS OS USUÁRIOS--"));
    edtDe = NovaData("edtDe", QStringLiteral("De:"));
    edtAte = NovaData("edtAte", QStringLiteral("Até:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpConveniadosCadastrado::FormShow()
{
    TfrmImpPeriodoConveniados::FormShow();
    PreencheListas();
    const QDate d = DataGuardada();
    edtDe->setText(QDate(d.year(), d.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    edtAte->setText(QDate(d.year(), d.month(), d.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmImpConveniadosCadastrado::btnVisualizarClick()
{
    FiltroPeriodo f;
    if (!LeFiltro(f))
        return;
    db::Query analitico, resumo;
    {
        Carregando c(QStringLiteral("Gerando Visualização...\nAguarde..."));
        AbreCadastradosAnalitico(analitico, f);
        AbreCadastradosResumo(resumo, f);
    }
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("ConveniadosCadastrado"), QStringLiteral("Analitico"), analitico))
        return;
    r.setDataset(QStringLiteral("Resumo"), &resumo);
    r.setVariable(QStringLiteral("Periodo"), Periodo(QStringLiteral("Período De ")));
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Pessoa"), QStringLiteral("Usuário: ") + cbbUsuario->currentText());
    Mostra(r);
}

// ---------------------------------------------------------------- professionals

TfrmImpListaDeProfissionais::TfrmImpListaDeProfissionais(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Lista de Profissionais"), parent)
{
    setObjectName(QStringLiteral("frmImpListaDeProfissionais"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbEspecialidade = NovaLista("cbbEspecialidade", QStringLiteral("Especialidade"));
    cbbProfissional = NovaLista("cbbProfissional", QStringLiteral("Profissional"));
    cbbCidade = NovaLista("cbbCidade", QStringLiteral("Cidade"));
    cbbBairro = NovaLista("cbbBairro", QStringLiteral("Bairro"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    auto ao = [this](QComboBox *c, std::function<void()> f) {
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this, f] { ExecutaAcao(f); });
    };
    ao(cbbRegional, [this] { MontaFilial(); MontaProfissional(); });
    ao(cbbFilial, [this] { MontaCidade(); MontaProfissional(); });
    ao(cbbEspecialidade, [this] { MontaProfissional(); });
    ao(cbbProfissional, [this] { MontaLocal(); });
    ao(cbbCidade, [this] { MontaLocal(); });
}

QList<int> TfrmImpListaDeProfissionais::FiliaisListadas() const
{
    const int escolhida = ui::CbbChaveEscolhida(cbbFilial);
    if (escolhida)
        return {escolhida};
    QList<int> l;
    for (int i = 1; i < cbbFilial->count(); ++i)
        l << cbbFilial->itemData(i).toInt();
    return l.isEmpty() ? QList<int>{-1} : l;   // no branch listed: nothing to show
}

namespace {
QString listaSql(const QList<int> &ids)
{
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    return QStringLiteral("{") + t.join(QLatin1Char(',')) + QStringLiteral("}");
}
} // namespace

void TfrmImpListaDeProfissionais::MontaFilial()
{
    PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cbbRegional), 0);
    MontaCidade();
}

void TfrmImpListaDeProfissionais::MontaProfissional()
{
    const int esp = ui::CbbChaveEscolhida(cbbEspecialidade);
    Preenche(cbbProfissional,
             QStringLiteral("select distinct C.idConveniado, C.nmConveniado from conConveniado C"
                            "  join conEspecialidadeConveniado E on E.idConveniado = C.idConveniado"
                            " where (:e = 0 or E.idEspecialidade = :e) and C.idFilial = any(cast(:f as integer[]))"
                            " order by C.nmConveniado"),
             QStringLiteral("idConveniado"), QStringLiteral("nmConveniado"), QStringLiteral("-- TODOS OS PROFISSIONAIS --"),
             {{QStringLiteral("e"), esp}, {QStringLiteral("f"), listaSql(FiliaisListadas())}});
    cbbProfissional->setEnabled(esp != 0);
    MontaLocal();
}

void TfrmImpListaDeProfissionais::MontaCidade()
{
    Preenche(cbbCidade,
             QStringLiteral("select distinct E.idCidade, rtrim(E.nmCidade) || ' - ' || coalesce(E.sgEstado, '') as nmCidade"
                            "  from conEnderecoConveniado EC join conConveniado C on C.idConveniado = EC.idConveniado"
                            "  join vwEndereco E on E.idLogradouro = EC.idLogradouro"
                            " where E.idCidade is not null and C.idFilial = any(cast(:f as integer[])) order by 2"),
             QStringLiteral("idCidade"), QStringLiteral("nmCidade"), QStringLiteral("-- TODAS AS CIDADES --"),
             {{QStringLiteral("f"), listaSql(FiliaisListadas())}});
    MontaLocal();
}

void TfrmImpListaDeProfissionais::MontaLocal()
{
    QList<int> cidades;
    if (const int c = ui::CbbChaveEscolhida(cbbCidade))
        cidades << c;
    else
        for (int i = 1; i < cbbCidade->count(); ++i)
            cidades << cbbCidade->itemData(i).toInt();
    Preenche(cbbBairro,
             QStringLiteral("select idBairro, nmBairro from tbgBairro where idCidade = any(cast(:c as integer[])) order by nmBairro"),
             QStringLiteral("idBairro"), QStringLiteral("nmBairro"), QStringLiteral("-- TODOS OS BAIRROS --"),
             {{QStringLiteral("c"), listaSql(cidades)}});
}

void TfrmImpListaDeProfissionais::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheRegionaisVisiveis(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    Preenche(cbbEspecialidade, QStringLiteral("select idEspecialidade, nmEspecialidade from conEspecialidade order by nmEspecialidade"),
             QStringLiteral("idEspecialidade"), QStringLiteral("nmEspecialidade"), QStringLiteral("-- TODAS AS ESPECIALIDADES --"));
    MontaFilial();
    MontaProfissional();
}

void TfrmImpListaDeProfissionais::btnVisualizarClick()
{
    FiltroProfissionais f;
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    f.filiais = FiliaisListadas();
    f.idEspecialidade = ui::CbbChaveEscolhida(cbbEspecialidade);
    f.idProfissional = ui::CbbChaveEscolhida(cbbProfissional);
    f.idCidade = ui::CbbChaveEscolhida(cbbCidade);
    f.idBairro = ui::CbbChaveEscolhida(cbbBairro);
    f.idUsuarioLogado = Local->idUsuario;
    db::Query q;
    {
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        AbreProfissionais(q, f);
    }
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("ListaDeProfissionaisConvenio"), QStringLiteral("Profissionais"), q))
        return;
    Mostra(r);
}
